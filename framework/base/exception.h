#pragma once

// Failures that the user cannot fix travel out of a tool as exceptions of this family and end in
// the internal-error dialog at the host callback, which shows get_message().

#include <cstdint>
#include <exception>
#include <string>

// The processor-fault record of the host's operating system; the translator never reads it.
struct _EXCEPTION_POINTERS;

namespace Archi_frame
{

class Archi_exception
{
  public:
    Archi_exception() = default;
    Archi_exception(std::string source, std::string message);
    Archi_exception(std::string source, std::string message, std::uint32_t code);
    Archi_exception(const Archi_exception& other) = default;
    Archi_exception& operator=(const Archi_exception& other) = default;
    virtual ~Archi_exception();

    // The text the internal-error dialog shows.
    std::string get_message() const { return message; }
    std::string get_source() const { return source; }
    std::uint32_t get_code() const { return code; }

  protected:
    std::uint32_t code = 0;
    std::string source;
    std::string message;
};

// A library-part parameter that the code expects is missing from the part.
class Archi_except_param : public Archi_exception
{
  public:
    Archi_except_param();
    Archi_except_param(const std::string& parameter, const std::string& type,
                       const std::string& part);
    Archi_except_param(const Archi_except_param& other) = default;
    ~Archi_except_param() override;
};

class Archi_except_badindex : public Archi_exception
{
  public:
    Archi_except_badindex();
    explicit Archi_except_badindex(const std::string& class_name);
    Archi_except_badindex(const Archi_except_badindex& other) = default;
    ~Archi_except_badindex() override;
};

// Wraps a failure reported by the standard library.
class Archi_except_std : public Archi_exception
{
  public:
    Archi_except_std();
    explicit Archi_except_std(const std::exception& error);
    Archi_except_std(const Archi_except_std& other) = default;
    ~Archi_except_std() override;
};

class Archi_except_geo : public Archi_exception
{
  public:
    Archi_except_geo();
    explicit Archi_except_geo(const std::string& class_name);
    Archi_except_geo(const Archi_except_geo& other) = default;
    ~Archi_except_geo() override;
};

class Archi_missing_attribute : public Archi_exception
{
  public:
    Archi_missing_attribute();
    explicit Archi_missing_attribute(const std::string& class_name);
    Archi_missing_attribute(const Archi_missing_attribute& other) = default;
    ~Archi_missing_attribute() override;
};

class Archi_bad_cast : public Archi_exception
{
  public:
    Archi_bad_cast();
    explicit Archi_bad_cast(const std::string& class_name);
    Archi_bad_cast(const Archi_bad_cast& other) = default;
    ~Archi_bad_cast() override;
};

class Archi_bad_oledb_cast : public Archi_exception
{
  public:
    Archi_bad_oledb_cast();
    Archi_bad_oledb_cast(const std::string& class_name, const std::string& field);
    Archi_bad_oledb_cast(const Archi_bad_oledb_cast& other) = default;
    ~Archi_bad_oledb_cast() override;
};

// The text that names a processor fault, ending just before the tool title; empty for a code
// the framework does not translate.
std::string se_fault_text(std::uint32_t code);

// Builds the exception for a processor fault in the tool of the given title; false (and nothing
// built) for a code the framework does not translate.
bool make_se_exception(std::uint32_t code, const std::string& tool_title, Archi_exception& out);

// Where the translator finds the title of the running tool. The application installs its own
// (framework/app/application.cpp) when it is made; without one the title is empty.
using Tool_title_source = std::string (*)();
void set_tool_title_source(Tool_title_source source);

// Structured-exception translator installed at every host callback: throws an Archi_exception
// naming the fault and the current tool, or returns for codes it does not know so the fault
// goes on untranslated.
void translate_se_exception(std::uint32_t code, _EXCEPTION_POINTERS* record);

} // namespace Archi_frame
