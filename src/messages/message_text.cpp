// Filling a text's placeholders (message_text.h). The text is walked byte by
// byte: a '%' is never the second byte of a double-byte character (those are
// 0x40 and above) nor a byte inside a UTF-8 character, so every '%' found is
// one.
#include "messages/message_text.h"

#include <cstring>

namespace {

struct Builder {
    MessageText* out;
    size_t used;
    size_t partStart;
    TextKind kind;
};

void AddPiece(Builder* b, const TextPiece& piece) {
    if (b->out->count < kMaxMessagePieces && piece.bytes[0] != '\0') {
        b->out->pieces[b->out->count++] = piece;
    }
}

// Ends the text's own part that is being written, as a piece.
void EndPart(Builder* b) {
    if (b->used == b->partStart) {
        return;
    }
    b->out->bytes[b->used++] = '\0';
    AddPiece(b, {b->out->bytes + b->partStart, b->kind});
    b->partStart = b->used;
}

void Put(Builder* b, char c) {
    // The texts are the program's own and fit; the last byte is kept for
    // the NUL of the last part.
    if (b->used + 2 < kMessageTextSize) {
        b->out->bytes[b->used++] = c;
    }
}

}  // namespace

void WalkPlaceholders(const char* text, TextRunVisitor run, PlaceholderVisitor placeholder,
                      void* context) {
    int next = 0;
    const char* runStart = text;
    const char* p = text;
    while (*p != '\0') {
        if (p[0] != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            run(context, runStart, static_cast<size_t>(p + 1 - runStart));
            p += 2;
            runStart = p;
            continue;
        }
        int number = -1;
        const char* after = p + 1;
        if (*after == 's') {
            number = next;
            after += 1;
        } else if (*after >= '1' && *after <= '9' && after[1] == '$' && after[2] == 's') {
            number = *after - '1';
            after += 3;
        }
        if (number < 0) {
            ++p;
            continue;
        }
        if (p > runStart) {
            run(context, runStart, static_cast<size_t>(p - runStart));
        }
        placeholder(context, number);
        next = number + 1;
        p = after;
        runStart = p;
    }
    if (p > runStart) {
        run(context, runStart, static_cast<size_t>(p - runStart));
    }
}

namespace {

struct Filling {
    Builder builder;
    const TextPiece* args;
    int argCount;
};

void FillRun(void* context, const char* bytes, size_t length) {
    Builder* b = &static_cast<Filling*>(context)->builder;
    for (size_t i = 0; i < length; ++i) {
        Put(b, bytes[i]);
    }
}

void FillPlaceholder(void* context, int argument) {
    Filling* filling = static_cast<Filling*>(context);
    EndPart(&filling->builder);
    if (argument < filling->argCount) {
        AddPiece(&filling->builder, filling->args[argument]);
    }
}

}  // namespace

void FillPlaceholders(const TextPiece& text, const TextPiece* args, int argCount,
                      MessageText* out) {
    out->count = 0;
    Filling filling = {{out, 0, 0, text.kind}, args, argCount};
    WalkPlaceholders(text.bytes, FillRun, FillPlaceholder, &filling);
    EndPart(&filling.builder);
}

void BuildMessageText(TextId id, const TextPiece* args, int argCount, MessageText* out) {
    FillPlaceholders(ProgramText(id), args, argCount, out);
}

MessageAnswer ShowTextMessage(WindowHandle owner, const char* caption, MessageKind kind, TextId id,
                              const TextPiece* args, int argCount) {
    MessageText text;
    BuildMessageText(id, args, argCount, &text);
    return ShowMessage(owner, text.pieces, text.count, caption, kind);
}
