/*
 * Turns a word file into lines, their trimmed lengths, a survey and a verdict, each step working
 * on the one before; a failed read or a bad group ends the load with an empty list.
 */
#include "wordlist/word_list_load.h"

namespace kvarlin {

LoadedWordList LoadWordFile(const std::filesystem::path& path, const WordDraw& draw) {
    const FileBytes file = ReadWholeFile(path);
    if (file.problem != ReadProblem::None) {
        LoadedWordList result;
        result.problem = LoadProblem::Unread;
        result.read = file.problem;
        return result;
    }
    return LoadWordBytes(file.bytes, draw);
}

LoadedWordList LoadWordBytes(std::string_view bytes, const WordDraw& draw) {
    LoadedWordList result;
    // Groups are cut in threes from the start, so one leading space would shift them all;
    // badGroup's positions therefore count from the trimmed bytes.
    Descrambled plain = DescrambleText(TrimBlanks(bytes));
    if (plain.bad) {
        result.problem = LoadProblem::BadGroup;
        result.badGroup = *plain.bad;
        return result;
    }
    result.list.lines = CutLines(plain.text);
    plain.text = {}; // the lines hold it now; the text need not stay beside them
    result.list.lengths = TrimmedLengths(result.list.lines);
    result.report = SurveyWordList(draw, result.list.lengths);
    result.verdict = JudgeWordList(draw, result.report);
    if (result.verdict.fault != ListFault::None) {
        result.problem = LoadProblem::CannotServe;
    }
    return result;
}

} // namespace kvarlin
