/*
 * Runs the parser on a second thread that pushes batches into a bounded queue, which the calling
 * thread empties into the assembler.
 */
#include "richtext/RtfAlongsideReader.h"

#include "richtext/BoundedQueue.h"
#include "richtext/RtfParagraph.h"
#include "richtext/RtfParagraphAssembler.h"
#include "richtext/RtfParser.h"

#include <exception>
#include <optional>
#include <thread>

namespace zarpine {

namespace {

// Batches read ahead of the document; a few keep both threads busy.
constexpr std::size_t kQueuedBatches = 4;

} // namespace

void RtfAlongsideReader::Read(std::string_view data, int maxChars, RtfParagraphAssembler& assembler) {
    BoundedQueue<RtfParagraphBatch> queue(kQueuedBatches);
    std::exception_ptr failure;
    std::thread reader([&] {
        try {
            RtfParser(data, maxChars, [&queue](RtfParagraphBatch&& batch) {
                return queue.Push(std::move(batch));
            }).Run();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept and
            // rethrown after the join, which also makes this write visible.
            failure = std::current_exception();
        }
        queue.Close();
    });
    try {
        while (std::optional<RtfParagraphBatch> batch = queue.Pop())
            assembler.Add(*batch);
    } catch (...) {
        // The reader must stop pushing and be joined before the queue goes away; destroying a
        // joinable thread ends the program.
        queue.Close();
        reader.join();
        throw;
    }
    reader.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace zarpine
