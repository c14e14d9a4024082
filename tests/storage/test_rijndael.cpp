/*
 * Checks that Rijndael with a 32-byte key and a 32-byte block gives the right bytes in both of its
 * engines. The parameterised tests run once per engine: each must reproduce a file of known
 * answers, and its many-block calls must match its own single-block call. The remaining tests
 * compare the engines with each other and check which one is chosen by default. Where the
 * processor lacks AES instructions, the AES cases are skipped and the portable ones still run.
 */
#include "storage/Rijndael256.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zarpine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Engine = Rijndael256::Engine;

// Takes two digits at a time, so "0aff" gives the bytes 0a and ff. A single digit left at the end
// is ignored, and a pair such as "zz" makes std::stoi throw, which fails the running test.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

struct KnownAnswer {
    Bytes key;
    Bytes plain;
    Bytes cipher;
    int iterations = 1;
};

// Reads tests/data/rijndael/rijndael256_256.txt: records of KEY=, PT=, CT= and
// an optional ITER=, separated by blank lines; '#' starts a comment line.
std::vector<KnownAnswer> LoadKnownAnswers() {
    QFile file(test::DataFile(QStringLiteral("rijndael/rijndael256_256.txt")));
    std::vector<KnownAnswer> answers;
    // A file that cannot be opened gives an empty list rather than an error; the caller's count
    // check turns that into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return answers;
    KnownAnswer current;
    // Stores the record only if it has a key, so repeated blank lines add nothing. The reset also
    // puts iterations back to 1, or one record's ITER would carry over to the next.
    auto flush = [&] {
        if (!current.key.empty())
            answers.push_back(current);
        current = KnownAnswer();
    };
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const std::string line = raw.trimmed().toStdString();
        if (line.empty()) {
            flush();
            continue;
        }
        if (line[0] == '#')
            continue;
        // Without an '=' find returns npos; npos + 1 wraps to 0, so substr does not throw and both
        // field and value hold the whole line. Field names not listed below are ignored.
        const std::size_t eq = line.find('=');
        const std::string field = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (field == "KEY")
            current.key = FromHex(value);
        else if (field == "PT")
            current.plain = FromHex(value);
        else if (field == "CT")
            current.cipher = FromHex(value);
        else if (field == "ITER")
            current.iterations = std::stoi(value);
    }
    flush();
    return answers;
}

class RijndaelEngines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::AesNi && !Rijndael256::AesNiAvailable())
            GTEST_SKIP() << "this processor has no AES instructions";
    }
};

TEST_P(RijndaelEngines, MatchesPublishedKnownAnswers) {
    const std::vector<KnownAnswer> answers = LoadKnownAnswers();
    ASSERT_EQ(answers.size(), 10u) << "the vector file was not read whole";
    for (const KnownAnswer& answer : answers) {
        // The cipher gets bare pointers without lengths, so a short field must stop the test
        // before it is read past its end.
        ASSERT_EQ(answer.key.size(), 32u);
        ASSERT_EQ(answer.plain.size(), 32u);
        ASSERT_EQ(answer.cipher.size(), 32u);
        const Rijndael256 cipher(answer.key.data(), GetParam());
        // With a silent fallback to another engine, both parameters would test the same code.
        ASSERT_EQ(cipher.ActiveEngine(), GetParam());
        Bytes block = answer.plain;
        // Works in place, each output being the next input: ITER=3 gives E(E(E(P))). The second
        // loop undoes as many rounds.
        for (int i = 0; i < answer.iterations; ++i)
            cipher.EncryptBlock(block.data(), block.data());
        EXPECT_EQ(block, answer.cipher);
        for (int i = 0; i < answer.iterations; ++i)
            cipher.DecryptBlock(block.data(), block.data());
        EXPECT_EQ(block, answer.plain);
    }
}

// The file mode: each block on its own, C = E(P xor IV), P = D(C) xor IV.
TEST_P(RijndaelEngines, EachBlockStartsFromTheIv) {
    std::mt19937 random(7);
    Bytes key(32), iv(32), plain(32 * 9);
    for (auto* bytes : {&key, &iv, &plain})
        for (auto& b : *bytes)
            b = static_cast<std::uint8_t>(random());
    // Blocks 2 and 7 are equal: so must be their cipher blocks.
    std::copy_n(plain.begin() + 64, 32, plain.begin() + 224);
    const Rijndael256 cipher(key.data(), GetParam());

    Bytes blocks(plain.size());
    cipher.EncryptEach(plain.data(), blocks.data(), 9, iv.data());
    for (std::size_t i = 0; i < 9; ++i) {
        Bytes expected(32);
        for (std::size_t j = 0; j < 32; ++j)
            expected[j] = plain[32 * i + j] ^ iv[j];
        cipher.EncryptBlock(expected.data(), expected.data());
        EXPECT_EQ(Bytes(blocks.begin() + 32 * i, blocks.begin() + 32 * (i + 1)), expected) << "block " << i;
    }
    // Offsets 64 and 224 are blocks 2 and 7. With chaining, block 7 would also depend on the
    // blocks before it, and this would fail.
    EXPECT_TRUE(std::equal(blocks.begin() + 64, blocks.begin() + 96, blocks.begin() + 224));

    cipher.DecryptEach(blocks.data(), blocks.data(), 9, iv.data());
    EXPECT_EQ(blocks, plain);
}

INSTANTIATE_TEST_SUITE_P(Engines, RijndaelEngines, ::testing::Values(Engine::Portable, Engine::AesNi),
                         [](const ::testing::TestParamInfo<Engine>& param) {
                             return param.param == Engine::Portable ? "Portable" : "AesNi";
                         });

// Both engines must give the same bytes: a file written on one processor is
// read on another. Runs of every length up to and past the AES path's
// four-block stride, with random keys, IVs and texts.
TEST(Rijndael256, EnginesAgreeOnRandomBlocks) {
    if (!Rijndael256::AesNiAvailable())
        GTEST_SKIP() << "this processor has no AES instructions";
    std::mt19937_64 random(20261214);
    auto fill = [&](Bytes& bytes) {
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
    };
    for (int trial = 0; trial < 200; ++trial) {
        // Runs from 0 to 10 and starts over, so each length comes up at least 18 times; 0 checks
        // that an empty run is accepted.
        const std::size_t count = static_cast<std::size_t>(trial % 11);
        Bytes key(32), iv(32), plain(32 * count);
        fill(key);
        fill(iv);
        fill(plain);
        const Rijndael256 portable(key.data(), Engine::Portable);
        const Rijndael256 fast(key.data(), Engine::AesNi);

        Bytes a(plain.size()), b(plain.size());
        portable.EncryptEach(plain.data(), a.data(), count, iv.data());
        fast.EncryptEach(plain.data(), b.data(), count, iv.data());
        ASSERT_EQ(a, b) << "encryption, trial " << trial;

        Bytes c(plain.size()), d(plain.size());
        // Both decrypt the portable engine's output, so the AES path is shown to read what the
        // other one wrote.
        portable.DecryptEach(a.data(), c.data(), count, iv.data());
        fast.DecryptEach(a.data(), d.data(), count, iv.data());
        ASSERT_EQ(c, plain) << "portable decryption, trial " << trial;
        ASSERT_EQ(d, plain) << "AES decryption, trial " << trial;
    }
}

TEST(Rijndael256, AutoTakesTheAesInstructionsWhenPresent) {
    const Bytes key(32, 0);
    const Rijndael256 cipher(key.data());
    EXPECT_EQ(cipher.ActiveEngine(), Rijndael256::AesNiAvailable() ? Engine::AesNi : Engine::Portable);
    EXPECT_EQ(Rijndael256(key.data(), Engine::Portable).ActiveEngine(), Engine::Portable);
}

} // namespace
} // namespace zarpine
