// Dialogs and the settings write in pondel-check: a dialog is recorded and
// answered as Escape answers it when Pondel runs without a terminal (OK, No,
// Cancel), so a missing settings file is reported and never created, and a
// failed start opens no editor. A write, and the making of the settings
// file's folder, is recorded and refused.
#include "check/recording/recording.h"
#include "platform/platform.h"

namespace {

MessageAnswer EscapeAnswer(MessageKind kind) {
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

MessageAnswer ShowMessage(WindowHandle, const TextPiece* pieces, int pieceCount,
                          const char* caption, MessageKind kind) {
    Recorded event;
    event.kind = kRecordedMessage;
    event.caption = caption;
    event.messageKind = kind;
    event.answer = EscapeAnswer(kind);
    for (int i = 0; i < pieceCount; ++i) {
        event.pieces.push_back({pieces[i].bytes, pieces[i].kind});
    }
    Record(event);
    return event.answer;
}

bool WriteProfileText(const char* section, const char* key, const char* value, const char*) {
    Recorded event;
    event.kind = kRecordedWrite;
    event.section = section;
    event.writeKey = key;
    event.writeValue = value;
    Record(event);
    return false;
}

bool PrepareSettingsFolder(const char* settingsPath) {
    Recorded event;
    event.kind = kRecordedFolder;
    event.folderFor = settingsPath;
    Record(event);
    return false;
}
