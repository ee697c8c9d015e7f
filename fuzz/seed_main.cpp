// The committed seeds of a fuzzer as a plain regression test, in any build: each file
// named on the command line, or each file in a folder named there, goes once through the
// fuzzer's entry point, which aborts on anything wrong. Fuzzing itself is `make fuzz`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> SeedFiles(const std::filesystem::path& named) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(named)) {
        for (const auto& entry : std::filesystem::directory_iterator(named)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(named);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t run = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& file : SeedFiles(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read the seed %s\n", file.c_str());
                return 1;
            }
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            std::printf("%s\n", file.c_str());
            std::fflush(stdout); // the seed that an abort stopped at is the last one named
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++run;
        }
    }
    if (run == 0) {
        std::fprintf(stderr, "no seeds found: give files or folders of seeds\n");
        return 1;
    }
    std::printf("%zu seeds passed\n", run);
    return 0;
}
