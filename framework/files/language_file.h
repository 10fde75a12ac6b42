#pragma once

// The language file "Vellacor_Language.xml": the user-interface languages available, the
// default and the chosen one, and whether the choice is offered at start. The user's copy
// wins over the copy installed beside the add-on file. Loaded when the object is made; load
// problems are shown as alerts titled "Error" and leave the defaults.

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

    const std::vector<std::u16string>& get_languages() const { return languages; }
    const std::u16string& get_current_language() const { return current_language; }
    const std::u16string& get_default_language() const { return default_language; }
    bool get_show_on_startup() const { return show_on_startup; }
    const std::u16string& get_user_path() const { return user_path; }
    const std::u16string& get_installed_path() const { return installed_path; }

  private:
    bool read();
    void read_element(const Archi_xml_node& node);
    void read_languages(const Archi_xml_node& node);
    // English as the only, default and chosen language, offered at start.
    void set_defaults();
    void report_error(const std::string& message);

    std::vector<std::u16string> languages;
    std::u16string current_language;
    std::u16string default_language;
    std::u16string user_path;
    std::u16string installed_path;
    bool show_on_startup = true;
    bool loaded = false;
};

} // namespace Archi_frame
