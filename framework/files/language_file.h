#pragma once

// The language file "Vellacor_Language.xml": the user-interface languages available, the
// default and the chosen one, and whether the choice is offered at start. The user's copy
// wins over the copy installed beside the add-on file. Loaded when the object is made; load
// problems are shown as alerts titled "Error" and leave the defaults in memory; a copy that
// cannot be read is never overwritten by them. Only a successful write replaces the user's copy,
// as one step, so an interrupted write leaves the old copy whole.

#include "framework/files/xml_node.h"

#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_language_file
{
  public:
    // Empty names, show-on-startup true, not loaded; then load().
    Archi_language_file();
    ~Archi_language_file();

    static std::string file_name() { return "Vellacor_Language.xml"; }

    // Reads the file unless it is loaded already; false when no copy can be found or the one
    // read is not a language file.
    bool load();
    bool is_loaded() const { return loaded; }

    // The whole file at the user path (made when missing), every line ending in CR LF, each
    // name escaped so that the file is ASCII; false, the old copy as it was, when it fails.
    bool write();
    // Chooses the listed language equal to the name when both are trimmed, keeps the name as
    // given and writes the file; false with an alert when the name is not listed or the write
    // fails (the choice then stays changed in memory).
    bool set_language(const std::u16string& name);

    // The copy beside the add-on file; empty when the add-on's place or its path text cannot
    // be had.
    static std::u16string installed_location();
    // The user's copy; making its path makes the user's folders when they are missing.
    static std::u16string user_location();

    const std::vector<std::u16string>& get_languages() const { return languages; }
    const std::u16string& get_current_language() const { return current_language; }
    const std::u16string& get_default_language() const { return default_language; }
    bool get_show_on_startup() const { return show_on_startup; }
    const std::u16string& get_user_path() const { return user_path; }
    const std::u16string& get_installed_path() const { return installed_path; }

  private:
    bool read();
    bool read_element(const Archi_xml_node& node);
    bool read_languages(const Archi_xml_node& node);
    // English as the only, default and chosen language, offered at start.
    void set_defaults();
    void report_error(const std::string& message);

    // The line writers of `write`, one per group of lines, each appending its lines.
    static void write_head(std::string& text);
    void write_languages(std::string& text) const;
    void write_default(std::string& text) const;
    void write_current(std::string& text) const;
    void write_show_on_startup(std::string& text) const;
    static void write_tail(std::string& text);

    std::vector<std::u16string> languages;
    std::u16string current_language;
    std::u16string default_language;
    std::u16string user_path;
    std::u16string installed_path;
    bool show_on_startup = true;
    bool loaded = false;
};

} // namespace Archi_frame
