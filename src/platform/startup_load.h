#pragma once
// Whether a file that the start-up loads may be written back at shut-down: only when its
// load succeeded, that is, the file was read, or created because it was missing. A file
// that could not be read, or that a start-up ended early never reached, keeps what it
// holds: writing what the program holds in its place would destroy it.
#include "platform/file_error.h"

class StartupLoad {
  public:
    void Record(const FileError& outcome) { loaded = !outcome.Failed(); }
    bool MayWriteBack() const { return loaded; }

  private:
    bool loaded = false;
};
