/*
 * Composes the message texts of the exception family. The base constructors store source, message
 * and code as given, while the derived classes only assign the inherited message in their bodies,
 * leaving source empty and code 0. Since the derived classes add no fields, a handler that catches
 * or copies one as Archi_exception still gets the whole text.
 */
#include "framework/base/exception.h"

#include <utility>

namespace Archi_frame
{

namespace
{

// Shared ending of the messages that name the failing class.
std::string raised_by(const std::string& class_name)
{
    return "Error rasied by class " + class_name + ".";
}

} // namespace

Archi_exception::Archi_exception(std::string source_text, std::string message_text)
    : source(std::move(source_text)), message(std::move(message_text))
{
}

Archi_exception::Archi_exception(std::string source_text, std::string message_text,
                                 std::uint32_t fault_code)
    : code(fault_code), source(std::move(source_text)), message(std::move(message_text))
{
}

Archi_exception::~Archi_exception() = default;

// Leaves the message empty, unlike the default constructors of the other derived classes, which
// set a general text.
Archi_except_param::Archi_except_param() = default;

Archi_except_param::Archi_except_param(const std::string& parameter, const std::string& type,
                                       const std::string& part)
{
    // Gives two lines: the first names the library part, the second the parameter and its type.
    message = "Attempt to access missing parameter in library part '" + part +
              "'.\nThe missing parameter is '" + parameter + "', of type " + type + ".";
}

Archi_except_param::~Archi_except_param() = default;

Archi_except_badindex::Archi_except_badindex()
{
    message = "Attempt to use invalid array index.";
}

Archi_except_badindex::Archi_except_badindex(const std::string& class_name)
{
    message = "Attempt to use invalid array index.  " + raised_by(class_name);
}

Archi_except_badindex::~Archi_except_badindex() = default;

Archi_except_std::Archi_except_std()
{
    message = "Error reported in standard template library.";
}

// Delegates first, so the general text stands when the error has nothing to say.
Archi_except_std::Archi_except_std(const std::exception& error) : Archi_except_std()
{
    const char* what = error.what();
    // The null test must come first: both reading what[0] and appending a null pointer would be
    // undefined.
    if (what != nullptr && what[0] != '\0')
    {
        // Copies the text, so the message stays valid after the wrapped error is gone. A what() of
        // "bad allocation" follows the colon after three spaces.
        message = std::string("Error reported in standard template library:") + "   " + what;
    }
}

Archi_except_std::~Archi_except_std() = default;

Archi_except_geo::Archi_except_geo()
{
    message = "Invalid geometry operation.";
}

Archi_except_geo::Archi_except_geo(const std::string& class_name)
{
    message = "Invalid geometry operation.  " + raised_by(class_name);
}

Archi_except_geo::~Archi_except_geo() = default;

Archi_missing_attribute::Archi_missing_attribute()
{
    message = "Missing attribute.";
}

Archi_missing_attribute::Archi_missing_attribute(const std::string& class_name)
{
    message = "Missing attribute.  " + raised_by(class_name);
}

Archi_missing_attribute::~Archi_missing_attribute() = default;

Archi_bad_cast::Archi_bad_cast()
{
    message = "Bad Cast.";
}

Archi_bad_cast::Archi_bad_cast(const std::string& class_name)
{
    message = "Bad Cast.  " + raised_by(class_name);
}

Archi_bad_cast::~Archi_bad_cast() = default;

Archi_bad_oledb_cast::Archi_bad_oledb_cast()
{
    message = "Bad OLEDB Cast.";
}

Archi_bad_oledb_cast::Archi_bad_oledb_cast(const std::string& class_name, const std::string& field)
{
    // Spells out its own ending instead of using raised_by, whose full stop would come before the
    // field name.
    message = "Bad OLEDB Cast. Error rasied by class " + class_name + ", in field '" + field + "'.";
}

Archi_bad_oledb_cast::~Archi_bad_oledb_cast() = default;

} // namespace Archi_frame
