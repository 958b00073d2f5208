// The one record of the recording platform: the platform functions have no
// context of their own to carry it, as the seam is link-time.
#include "check/recording/recording.h"

Recording& TheRecording() {
    static Recording recording;
    return recording;
}

void ResetRecording(const char* pondelPath, const std::string& currentDirectory) {
    Recording& recording = TheRecording();
    recording = Recording();
    recording.pondelPath = pondelPath;
    recording.startingDirectory = currentDirectory;
    recording.currentDirectory = currentDirectory;
}
