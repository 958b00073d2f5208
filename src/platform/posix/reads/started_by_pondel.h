// The mark in the environment of every program Pondel starts natively, by
// which a Pondel that was started, directly or through other programs (an
// opener, a stand-in), by a Pondel knows it: the variable's name and its
// whole "NAME=value" entry. It is the only change to what a started program
// sees.
#ifndef PONDEL_PLATFORM_POSIX_READS_STARTED_BY_PONDEL_H
#define PONDEL_PLATFORM_POSIX_READS_STARTED_BY_PONDEL_H

constexpr char kStartedByPondelName[] = "PONDEL_STARTED_BY_PONDEL";
constexpr char kStartedByPondelEntry[] = "PONDEL_STARTED_BY_PONDEL=1";

#endif
