/*
 * Splits a scenario line into tokens and writes text in the same quoted form. Both functions work
 * byte by byte, which suits UTF-8 because the bytes of its longer characters never equal an ASCII
 * quote, backslash or blank. They share one set of five escapes, so Tokenize reads a string made
 * by Quote back as the same single token; a change to one needs the same change in the other.
 * Malformed lines raise ScenarioError.
 */
#include "script_line.h"

namespace kvarlin::replay {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::vector<std::string> Tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) {
        ++i;
    }
    // A # opens a comment only as the first non-blank character: "reply #1" gives the tokens reply
    // and #1.
    if (i == line.size() || line[i] == '#') {
        return tokens;
    }
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // Stays empty for "" and is still pushed below, which is how a line passes an empty
        // argument.
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token += c;
                    continue;
                }
                // A backslash ending the line leaves closed false, so it is reported as an
                // unterminated string.
                if (i == line.size()) {
                    break;
                }
                switch (line[i++]) {
                case '"':
                    token += '"';
                    break;
                case '\\':
                    token += '\\';
                    break;
                case 'r':
                    token += '\r';
                    break;
                case 'n':
                    token += '\n';
                    break;
                case 't':
                    token += '\t';
                    break;
                default:
                    throw ScenarioError("unknown escape in a quoted string");
                }
            }
            if (!closed) {
                throw ScenarioError("unterminated quoted string");
            }
            // Refuses "ab"c, which would otherwise split into two tokens without a blank between
            // them.
            if (i < line.size() && !IsBlank(line[i])) {
                throw ScenarioError("a quoted string must be followed by a blank");
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                // Quotes count only at the start of a token, so a word like ab"c is an error.
                if (line[i] == '"' || line[i] == '\\') {
                    throw ScenarioError("a bare word may not hold quotes or backslashes");
                }
                token += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Escaping line breaks keeps the result on one line, whatever the text holds.
std::string Quote(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
            break;
        }
    }
    out += '"';
    return out;
}

} // namespace kvarlin::replay
