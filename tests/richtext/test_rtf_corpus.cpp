// RTF written by other editors loads with the expected text and formatting.
// Each tests/data/rtf/NAME.rtf has NAME.expected beside it: the document as
// DescribeDocument prints it, checked by hand when the file was added.
#include "RtfTestUtil.h"

#include "richtext/RtfReader.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

using zarpine::RtfReader;
using zarpine::test::DescribeDocument;
using zarpine::test::ReadDataFile;

namespace {

class RtfCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(RtfCorpus, LoadsAsExpected) {
    const QString name = QString::fromLatin1(GetParam());
    const std::string rtf = ReadDataFile(QStringLiteral("rtf/") + name + QStringLiteral(".rtf"));
    ASSERT_FALSE(rtf.empty()) << "missing corpus file " << GetParam();
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::Read(rtf, doc));
    const std::string actual = DescribeDocument(doc);
    const QString expectedPath =
        zarpine::test::DataFile(QStringLiteral("rtf/") + name + QStringLiteral(".expected"));
    if (qEnvironmentVariableIsSet("ZARPINE_UPDATE_EXPECTED")) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.data(), static_cast<qint64>(actual.size()));
    }
    EXPECT_EQ(ReadDataFile(QStringLiteral("rtf/") + name + QStringLiteral(".expected")), actual);
}

INSTANTIATE_TEST_SUITE_P(Editors, RtfCorpus,
                         ::testing::Values("wordpad_win7", "richedit20_cyrillic", "richedit_japanese_unicode",
                                           "libreoffice74_writer", "libreoffice74_scripts", "word_features",
                                           "codepages"));

} // namespace
