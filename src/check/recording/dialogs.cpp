// Dialogs and the settings write in pondel-check: a dialog is recorded and
// answered as Escape answers it when Pondel runs without a terminal (OK, No,
// Cancel), so a missing settings file is reported and never created, and a
// failed start opens no editor. A write is recorded and refused.
#include "check/recording/recording.h"
#include "platform/platform.h"

namespace {

int EscapeAnswer(int kind) {
    switch (kind) {
        case kQuestionYesNo:
            return kAnswerNo;
        case kStopOkCancel:
            return kAnswerCancel;
        default:
            return kAnswerOk;
    }
}

}  // namespace

int ShowMessage(WindowHandle, const TextPiece* pieces, int pieceCount, const char* caption,
                int kind) {
    Recorded event;
    event.kind = kRecordedMessage;
    event.key = caption;
    event.messageKind = kind;
    event.result = EscapeAnswer(kind);
    for (int i = 0; i < pieceCount; ++i) {
        event.pieces.push_back({pieces[i].bytes, pieces[i].isFixedText});
    }
    TheRecording().events.push_back(event);
    return event.result;
}

int WriteProfileText(const char* section, const char* key, const char* value, const char*) {
    Recorded event;
    event.kind = kRecordedWrite;
    event.section = section;
    event.key = key;
    event.text = value;
    TheRecording().events.push_back(event);
    return 0;
}
