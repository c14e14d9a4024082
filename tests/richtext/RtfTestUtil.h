#pragma once

#include <QString>

#include <string>

class QTextDocument;

namespace zarpine::test {

// A canonical text of a document's paragraphs and formatting runs (adjacent
// fragments with the same formatting merged), so two documents compare as strings
// and a failure shows where they differ.
std::string DescribeDocument(const QTextDocument& doc);

// Reads a file below tests/data as bytes.
std::string ReadDataFile(const QString& name);

} // namespace zarpine::test
