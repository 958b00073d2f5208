// The program's messages: each one of its texts (texts.h) in the user's
// language, its placeholders filled with outside texts (a path, a command
// line), as the pieces a dialog shows, each in its own character set.
#ifndef PONDEL_MESSAGES_MESSAGE_TEXT_H
#define PONDEL_MESSAGES_MESSAGE_TEXT_H

#include <cstddef>

#include "platform/platform.h"
#include "text/texts.h"

constexpr int kMaxMessagePieces = 16;
constexpr size_t kMessageTextSize = 4096;

struct MessageText {
    TextPiece pieces[kMaxMessagePieces];
    int count;
    char bytes[kMessageTextSize];  // the text's own parts, each NUL-terminated
};

// Walks a text's placeholders in order: run(context, bytes, length) for each
// run of its own text (a %% gives one percent sign), placeholder(context, n)
// for each placeholder, n counted from 0 (%n$s is n - 1; %s the one after the
// placeholder before it). A '%' that begins no placeholder is text.
using TextRunVisitor = void (*)(void* context, const char* bytes, size_t length);
using PlaceholderVisitor = void (*)(void* context, int argument);
void WalkPlaceholders(const char* text, TextRunVisitor run, PlaceholderVisitor placeholder,
                      void* context);

// The pieces of text: its own parts (in its kind), and args[n - 1] where its
// placeholder %n$s stands (%s takes the argument after the one before it);
// %% is a percent sign. A placeholder without an argument is left out.
void FillPlaceholders(const TextPiece& text, const TextPiece* args, int argCount,
                      MessageText* out);

// The same for the text id in the user's language.
void BuildMessageText(TextId id, const TextPiece* args, int argCount, MessageText* out);

// Shows the text id, filled with args, in a dialog of kind with caption,
// owned by owner; the answer, as ShowMessage gives it.
MessageAnswer ShowTextMessage(WindowHandle owner, const char* caption, MessageKind kind, TextId id,
                              const TextPiece* args = nullptr, int argCount = 0);

#endif
