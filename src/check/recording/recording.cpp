// The one record of the recording platform: the platform functions have no
// context of their own to carry it, as the seam is link-time.
#include "check/recording/recording.h"

Recording& TheRecording() {
    static Recording recording;
    return recording;
}

void ResetRecording(const char* pondelPath, const std::string& currentDirectory) {
    Recording& recording = TheRecording();
    // The events keep their room: the settings check makes a record for each
    // command it builds.
    std::vector<Recorded> events;
    events.swap(recording.events);
    events.clear();
    recording = Recording();
    recording.events.swap(events);
    recording.pondelPath = pondelPath;
    recording.startingDirectory = currentDirectory;
    recording.currentDirectory = currentDirectory;
}

void ListenToRecording(const RecordListener& listener) { TheRecording().listener = listener; }

void Record(const Recorded& event) {
    Recording& recording = TheRecording();
    if (recording.listener.event != nullptr) {
        recording.listener.event(recording.listener.context, event);
    } else {
        recording.events.push_back(event);
    }
}
