// A main for the fuzz targets where libFuzzer is not at hand (the normal GCC build): it runs every file of
// the seed corpus through the target, then feeds it mutations of those files (bit flips, byte changes,
// insertions, deletions, repeated and spliced chunks, boundary numbers) until the time is up. There is no
// coverage feedback, so it finds less than libFuzzer does, but a crash, an abort, an escaped exception or
// a hang on any input fails the run (the hang through the test's time-out).
//
//   <target> CORPUS-DIR [--seconds S] [--seed N] [--max-len BYTES]
//
// On a failure the input being run is in <target>-last-input (written before each run), so it can be
// replayed: <target> --replay FILE.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Mutator {
public:
    Mutator(uint32_t seed, size_t maxLength) : _random(seed), _maxLength(maxLength) {}

    /// A mutation of `base`, with `other` as the source of spliced chunks.
    Bytes Mutate(const Bytes& base, const Bytes& other) {
        Bytes out = base;
        const int rounds = 1 + static_cast<int>(Below(4));
        for (int i = 0; i < rounds; ++i)
            MutateOnce(out, other);
        if (out.size() > _maxLength) out.resize(_maxLength);
        return out;
    }

private:
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(_random) : 0; }

    void MutateOnce(Bytes& b, const Bytes& other) {
        // Characters that matter to the game's text formats: JSON punctuation, separators, digits.
        static constexpr char kInteresting[] = "{}[]\",:-_.0123456789eE+ \n\\/R";
        switch (Below(8)) {
            case 0:  // flip a bit
                if (!b.empty()) b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
                break;
            case 1:  // replace a byte with any byte
                if (!b.empty()) b[Below(b.size())] = static_cast<uint8_t>(Below(256));
                break;
            case 2:  // insert a meaningful character
                b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)),
                         static_cast<uint8_t>(kInteresting[Below(sizeof(kInteresting) - 1)]));
                break;
            case 3: {  // delete a run
                if (b.empty()) break;
                const size_t at = Below(b.size()), n = 1 + Below(std::min<size_t>(16, b.size() - at));
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
                break;
            }
            case 4: {  // repeat a chunk in place
                if (b.empty()) break;
                const size_t at = Below(b.size()), n = 1 + Below(std::min<size_t>(64, b.size() - at));
                const Bytes chunk(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
                const size_t times = 1 + Below(8);
                for (size_t t = 0; t < times && b.size() < _maxLength; ++t)
                    b.insert(b.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
                break;
            }
            case 5: {  // splice in a chunk of another input
                if (other.empty()) break;
                const size_t from = Below(other.size()),
                             n = 1 + Below(std::min<size_t>(64, other.size() - from));
                b.insert(b.begin() + static_cast<long>(Below(b.size() + 1)),
                         other.begin() + static_cast<long>(from),
                         other.begin() + static_cast<long>(from + n));
                break;
            }
            case 6: {  // overwrite with a boundary number
                static const char* kNumbers[] = {"0",           "-1",     "1e308",
                                                 "-1e308",      "NaN",    "2147483648",
                                                 "-2147483649", "1e-320", "99999999999999999999",
                                                 "0.5"};
                const std::string n = kNumbers[Below(std::size(kNumbers))];
                const size_t at = Below(b.size() + 1);
                b.insert(b.begin() + static_cast<long>(at), n.begin(), n.end());
                break;
            }
            default:  // truncate
                if (!b.empty()) b.resize(Below(b.size()));
                break;
        }
    }

    std::mt19937 _random;
    size_t _maxLength;
};

int Usage(const char* self) {
    std::cerr << "usage: " << self << " CORPUS-DIR [--seconds S] [--seed N] [--max-len BYTES]\n"
              << "       " << self << " --replay FILE\n";
    return 2;
}

void Run(const Bytes& input, const std::filesystem::path& lastInput) {
    {
        std::ofstream out(lastInput, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(argv[0]);
    const std::string self = std::filesystem::path(argv[0]).filename().string();
    if (std::string(argv[1]) == "--replay") {
        if (argc != 3) return Usage(argv[0]);
        const auto input = ReadFile(argv[2]);
        if (!input) {
            std::cerr << self << ": cannot read " << argv[2] << "\n";
            return 2;
        }
        LLVMFuzzerTestOneInput(input->data(), input->size());
        std::cout << self << ": " << argv[2] << " ran without a fault\n";
        return 0;
    }
    const std::filesystem::path corpusDir = argv[1];
    double seconds = 10.0;
    uint32_t seed = 1;
    size_t maxLength = 64 * 1024;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        char* end = nullptr;
        if (flag == "--seconds")
            seconds = std::strtod(value.c_str(), &end);
        else if (flag == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(value.c_str(), &end, 10));
        else if (flag == "--max-len")
            maxLength = std::strtoul(value.c_str(), &end, 10);
        else
            return Usage(argv[0]);
        if (!end || *end != '\0') {
            std::cerr << self << ": " << flag << " needs a number, got '" << value << "'\n";
            return 2;
        }
    }
    if ((argc - 2) % 2 != 0) return Usage(argv[0]);

    std::vector<Bytes> corpus;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (ec || files.empty()) {
        std::cerr << self << ": no seed inputs in " << corpusDir.string() << "\n";
        return 2;
    }
    std::sort(files.begin(), files.end());  // the same order on every machine, for the same mutations
    for (const auto& f : files)
        if (auto bytes = ReadFile(f)) corpus.push_back(std::move(*bytes));

    const std::filesystem::path lastInput = std::filesystem::temp_directory_path() / (self + "-last-input");
    for (const Bytes& input : corpus)
        Run(input, lastInput);

    Mutator mutator(seed, maxLength);
    std::mt19937 pick(seed ^ 0x9e3779b9u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t runs = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const Bytes& base = corpus[std::uniform_int_distribution<size_t>(0, corpus.size() - 1)(pick)];
        const Bytes& other = corpus[std::uniform_int_distribution<size_t>(0, corpus.size() - 1)(pick)];
        Run(mutator.Mutate(base, other), lastInput);
        ++runs;
    }
    std::filesystem::remove(lastInput, ec);
    std::cout << self << ": " << corpus.size() << " seed inputs and " << runs << " mutations in " << seconds
              << " s, seed " << seed << ": no fault\n";
    return 0;
}
