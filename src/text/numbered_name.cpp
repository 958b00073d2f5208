// The numbered-name formatter: the text around "%d" copied, the number's
// digits (and sign) put in its place, everything cut where snprintf cuts.
#include "text/numbered_name.h"

namespace {

struct Output {
    char* out;
    size_t room;  // bytes that may still be written before the NUL
};

void Put(Output* output, char c) {
    if (output->room > 0) {
        *output->out++ = c;
        --output->room;
    }
}

}  // namespace

void FormatNumberedName(char* out, size_t size, const char* format, int number) {
    Output output = {out, size - 1};
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] != '%' || p[1] != 'd') {
            Put(&output, *p);
            continue;
        }
        ++p;
        // The magnitude in unsigned arithmetic, so that INT_MIN has one too.
        unsigned magnitude = number < 0 ? 0u - static_cast<unsigned>(number)
                                        : static_cast<unsigned>(number);
        char digits[16];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0) Put(&output, '-');
        while (count > 0) Put(&output, digits[--count]);
    }
    *output.out = '\0';
}
