#pragma once

// The changes of one tool run form one undoable step in the host, named after the tool. The
// scope opens the step and closes it however the run ends: a run that returns closes it with
// close(), a run that throws leaves the closing to the destructor. The step is closed at most
// once, and only when the host accepted opening it; a step the host refused is neither closed
// nor reported, and the tool runs anyway.

#include <string>

namespace Archi_frame
{

class Archi_undo_scope
{
  public:
    explicit Archi_undo_scope(const std::string& title);
    Archi_undo_scope(const Archi_undo_scope&) = delete;
    Archi_undo_scope& operator=(const Archi_undo_scope&) = delete;
    ~Archi_undo_scope();

    // True while the host's step is open through this scope.
    bool is_open() const { return opened; }

    // Closes the step now if it is still open; later calls and the destructor do nothing.
    void close();

  private:
    bool opened = false;
};

} // namespace Archi_frame
