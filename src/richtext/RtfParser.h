#pragma once

#include "richtext/RtfDocumentTables.h"
#include "richtext/RtfFormatCache.h"
#include "richtext/RtfGroup.h"
#include "richtext/RtfParagraph.h"

#include <QChar>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarpine {

// Reads RTF into paragraphs: groups, destinations, control words and text.
// The paragraphs are handed on a batch at a time; the hand-over answers false
// when no more are wanted. Touches no document, so it may run on any thread.
class RtfParser {
public:
    using Deliver = std::function<bool(RtfParagraphBatch&&)>;

    // data: the document after its opening brace. maxChars > 0 stops the text there.
    RtfParser(std::string_view data, int maxChars, Deliver handOn);

    void Run();

private:
    struct FieldState {
        std::size_t depth = 0;
        QString inst;
    };

    RtfGroup& Top() { return stack.back(); }

    void OpenGroup();
    bool CloseGroup();
    bool PlainText();
    void SkipText();
    void ControlToken();
    void ControlSymbol(char c);
    void ControlWord(std::string_view name, bool hasParam, int value);
    bool DestinationWord(RtfGroup& g, RtfKeyword keyword, bool hasParam, int value);
    void TextWord(RtfGroup& g, const RtfKeywordInfo& info, bool hasParam, int value);
    void NumberingWord(RtfKeyword keyword, bool hasParam, int value);
    void TextByte(unsigned char byte);
    void AddByte(unsigned char byte);
    void FlushBytes();
    void EmitChar(QChar ch);
    const RtfCharState& TextState(const RtfGroup& g) { return g.TextState(assocScratch); }
    int FormatOf(const RtfCharState& chr) { return formatCache.IndexOf(chr, tables, batch.newFormats); }
    void StartRun(const RtfCharState& chr);
    void FlushRun();
    void ParagraphMark();
    void EndParagraph();

    const char* pos;
    const char* end;
    Deliver deliver;
    RtfParagraphBatch batch;
    const int charLimit;
    int chars = 0;
    bool full = false;

    std::vector<RtfGroup> stack;
    std::size_t overflow = 0;
    bool starPending = false;
    int ucSkip = 0;

    RtfDocumentTables tables;
    RtfFormatCache formatCache;
    std::vector<FieldState> fields;

    std::string pendingBytes;
    int pendingCodePage = 0;

    // The paragraph being read: its text, and its runs as stretches of it.
    std::u16string paragraphText;
    std::size_t runStart = 0;
    RtfCharState runState;
    RtfCharState assocScratch;
    std::vector<RtfRun> runs;
    int blocks = 0;
};

} // namespace zarpine
