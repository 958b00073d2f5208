// Whether the desktop's display server answers, asked before GTK connects to
// it: GTK waits for ever for a server that takes the connection and never
// answers (a hung session, a stale DISPLAY that another program listens on),
// and Pondel would then never end. Each server is asked for its first
// answer (Wayland: a round trip; X11: the reply to the connection setup),
// each for at most kDisplayAnswerSeconds.
#ifndef PONDEL_PLATFORM_POSIX_ACTIONS_DISPLAY_ANSWER_H
#define PONDEL_PLATFORM_POSIX_ACTIONS_DISPLAY_ANSWER_H

// Long enough for a desktop under heavy load, which answers in well under a
// second; short enough that a run with a dead display ends by itself.
constexpr int kDisplayAnswerSeconds = 10;

enum DisplayAnswer {
    kNoDisplayAnswers = 0,
    kWaylandAnswers = 1,  // WAYLAND_DISPLAY's compositor answered
    kX11Answers = 2,      // only DISPLAY's X server answered
};

// Asks the server of WAYLAND_DISPLAY, then the one of DISPLAY. A DISPLAY
// that names no local or TCP server in a form read here (a DECnet name, a
// protocol prefix) counts as answering: GTK is left to try it.
DisplayAnswer AskDisplay();

#endif
