// Lines go out in pieces of some tens of kilobytes: few writes, little held.
#include "check/output_stream.h"

namespace {

const size_t kPieceSize = 64 * 1024;

}  // namespace

void SendLines(OutputStream* out) {
    if (out->text.size() >= kPieceSize) {
        FinishOutput(out);
    }
}

void FinishOutput(OutputStream* out) {
    if (!out->text.empty()) {
        WriteOutput(out->stream, out->text, out->form);
        out->text.clear();
    }
}
