#pragma once

// The host's progress window: a modeless window with a title, a phase text and a position that
// the host shows during long operations, and in which the user can ask to cancel. Every
// operation is sent to the host whatever the window's state; the host's answers are not looked
// at, except the cancel query's.

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_progress
{
  public:
    Archi_progress() = default;
    Archi_progress(const Archi_progress&) = delete;
    Archi_progress& operator=(const Archi_progress&) = delete;
    // Closes the window only when it is open and asked to close on destruction.
    ~Archi_progress();

    // Opens the window with a title and a number of phases; the prefix is emptied.
    void open(std::string title, std::uint16_t phases);
    void close();
    // The text put in front of every phase text, followed by one blank; nothing for an empty
    // text.
    void set_prefix(std::string text);
    void set_phase_text(std::string text, std::uint32_t value);
    void step(std::uint32_t value);
    // True exactly when the host answers that the user asked to cancel.
    bool is_cancelled();

    bool is_open() const { return open_; }
    const std::string& get_prefix() const { return prefix; }
    void set_close_on_destroy(bool on) { close_on_destroy = on; }
    bool get_close_on_destroy() const { return close_on_destroy; }

  private:
    std::string prefix;
    bool open_ = false;
    bool close_on_destroy = false;
};

} // namespace Archi_frame
