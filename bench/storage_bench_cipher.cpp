// Speed of the file cipher on a 4 MiB text, in memory (the whole notes
// database is encrypted on every save and decrypted on every load), for each
// Rijndael engine, plus one run through a real file.
#include "storage/FileCipher.h"
#include "storage/Rijndael256.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using zarpine::FileCipher;
using zarpine::KeyRole;
using Engine = zarpine::Rijndael256::Engine;

// 4 MiB is a multiple of 32, so the text divides into 131072 whole 32-byte blocks and BM_Rijndael
// leaves no tail unprocessed.
constexpr std::size_t kTextBytes = 4 * 1024 * 1024;

// The text is built on the first call and the same string is returned afterwards. Callers get a
// const reference, so a benchmark that changes the bytes in place has to copy them first, as
// BM_Rijndael does.
const std::string& SampleText() {
    static const std::string text = [] {
        std::string s;
        s.reserve(kTextBytes);
        const std::string record =
            "<note><nid>17</nid><title>Shopping list</title><body>milk, bread</body></note>\n";
        // Whole records are added only while they fit. The resize then fills the gap, which is
        // shorter than one record, with 'x', so the length is exactly kTextBytes.
        while (s.size() + record.size() <= kTextBytes)
            s += record;
        s.resize(kTextBytes, 'x');
        return s;
    }();
    return text;
}

// False means that the run is already marked as skipped and the caller must return without
// entering its timing loop. Engine::Auto passes the processor check untested. The check comes
// before the cipher is touched, so AesNi is not selected on a processor without it.
bool UseEngine(benchmark::State& state, FileCipher& cipher, Engine engine) {
    if (engine == Engine::AesNi && !zarpine::Rijndael256::AesNiAvailable()) {
        state.SkipWithError("this processor has no AES instructions");
        return false;
    }
    cipher.SetKeyTexts(zarpine::KeyRoles::Default(KeyRole::Database).keyHex,
                       zarpine::KeyRoles::Default(KeyRole::Database).ivHex);
    cipher.SetEngine(engine);
    return true;
}

void BM_Encrypt(benchmark::State& state, Engine engine) {
    FileCipher cipher;
    if (!UseEngine(state, cipher, engine))
        return;
    const std::string& text = SampleText();
    std::string blocks;
    for (auto _ : state) {
        cipher.Encrypt(text, blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    // Throughput counts the plain text, while BM_Decrypt counts the encrypted bytes, so the two
    // rates have slightly different bases if the sizes differ.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Decrypt(benchmark::State& state, Engine engine) {
    FileCipher cipher;
    if (!UseEngine(state, cipher, engine))
        return;
    std::string blocks;
    // One encryption before the loop supplies the input for every iteration and stays outside the
    // measured time.
    cipher.Encrypt(SampleText(), blocks);
    std::string text;
    for (auto _ : state) {
        cipher.Decrypt(blocks, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(blocks.size()));
}

// The block engine alone, without the container's copying and filling.
void BM_Rijndael(benchmark::State& state, Engine engine) {
    if (engine == Engine::AesNi && !zarpine::Rijndael256::AesNiAvailable()) {
        state.SkipWithError("this processor has no AES instructions");
        return;
    }
    const std::uint8_t key[32] = {1, 2, 3};
    const std::uint8_t iv[32] = {4, 5, 6};
    const zarpine::Rijndael256 cipher(key, engine);
    std::string buffer = SampleText();
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    for (auto _ : state) {
        // Input and output are the same buffer, so each pass encrypts the result of the pass
        // before. The contents change but the amount of work does not. The count is in 32-byte
        // blocks, not bytes.
        cipher.EncryptEach(bytes, bytes, buffer.size() / 32, iv);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}

// Through the file system: encrypt, write, fsync; then read and decrypt. The
// fsync makes this a measure of the disk as much as of the cipher.
void BM_FileRoundTrip(benchmark::State& state) {
    FileCipher cipher;
    if (!UseEngine(state, cipher, Engine::Auto))
        return;
    // The folder and the file in it are removed when dir goes out of scope. Each iteration uses
    // the same path, so from the second one on the file already exists.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    std::string text;
    for (auto _ : state) {
        cipher.EncryptTextToFile(path, SampleText());
        cipher.DecryptFileToText(path, text);
        benchmark::DoNotOptimize(text.data());
    }
    // The text is counted once per iteration, although it is both encrypted and decrypted in that
    // time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTextBytes));
}

// The second argument becomes the suffix of the reported name, as in BM_Encrypt/aesni, and the
// third is passed on as the engine.
BENCHMARK_CAPTURE(BM_Encrypt, aesni, Engine::AesNi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encrypt, portable, Engine::Portable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decrypt, aesni, Engine::AesNi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decrypt, portable, Engine::Portable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rijndael, aesni, Engine::AesNi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rijndael, portable, Engine::Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
