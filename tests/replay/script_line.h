#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvarlin::replay {

// A scenario that cannot go on: the runner names the line and exits with status 2.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The tokens of one scenario line: bare words, or double-quoted strings with the escapes
// \" \\ \r \n \t. Blank and comment lines give no tokens.
std::vector<std::string> Tokenize(const std::string& line);

// A string as the transcript prints it: double-quoted, with the same escapes.
std::string Quote(const std::string& utf8);

} // namespace kvarlin::replay
