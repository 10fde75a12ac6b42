/*
 * Checks the texts and codes carried by Archi_exception and the classes derived from it, and the
 * translation of Windows structured exception codes into that family. Tables of cases drive the
 * message and fault tests, so a new class or code needs only a new row. The translator takes the
 * tool title from the application object, which is shared by the whole process, so the tests that
 * call it run in a fixture that sets the title and puts it back. The translator is called directly
 * in two tests and installed for the thread in a third.
 */
#include "framework/base/exception.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/app/application.h"
#include "platform/win/fault.h"

namespace
{

using namespace Archi_frame;

// The error is held through a pointer to the base, so one table can mix the subclasses and each
// text is read through the base getters. The unique_ptr makes a row move-only, which is why the
// loop takes it by reference.
struct Message_case
{
    const char* name;
    std::unique_ptr<Archi_exception> error;
    const char* message;
};

// A text that exists but is empty must give the plain sentence ending in a full stop, not a colon
// with nothing after it.
class Empty_what : public std::exception
{
  public:
    const char* what() const noexcept override { return ""; }
};

// A std::string cannot be built from a null pointer, so the constructor has to test what() before
// it reads the text.
class Null_what : public std::exception
{
  public:
    const char* what() const noexcept override { return nullptr; }
};

TEST(Exception, EveryClassBuildsItsExactMessage)
{
    // Texts are compared character for character, spacing included: most put two spaces before the
    // second sentence, the OLEDB one puts a single space, and the library one puts three after its
    // colon.
    Message_case cases[] = {
        {"param default", std::make_unique<Archi_except_param>(), ""},
        {"param", std::make_unique<Archi_except_param>("P", "T", "L"),
         "Attempt to access missing parameter in library part 'L'.\n"
         "The missing parameter is 'P', of type T."},
        {"badindex default", std::make_unique<Archi_except_badindex>(),
         "Attempt to use invalid array index."},
        {"badindex", std::make_unique<Archi_except_badindex>("Polygon"),
         "Attempt to use invalid array index.  Error rasied by class Polygon."},
        {"std default", std::make_unique<Archi_except_std>(),
         "Error reported in standard template library."},
        {"std", std::make_unique<Archi_except_std>(std::out_of_range("vector::at")),
         "Error reported in standard template library:   vector::at"},
        {"std empty what", std::make_unique<Archi_except_std>(Empty_what()),
         "Error reported in standard template library."},
        {"std null what", std::make_unique<Archi_except_std>(Null_what()),
         "Error reported in standard template library."},
        {"geo default", std::make_unique<Archi_except_geo>(), "Invalid geometry operation."},
        {"geo", std::make_unique<Archi_except_geo>("Archi_path::get_corner"),
         "Invalid geometry operation.  Error rasied by class Archi_path::get_corner."},
        {"attribute default", std::make_unique<Archi_missing_attribute>(), "Missing attribute."},
        {"attribute", std::make_unique<Archi_missing_attribute>("Archi_comp_wall::fill"),
         "Missing attribute.  Error rasied by class Archi_comp_wall::fill."},
        {"cast default", std::make_unique<Archi_bad_cast>(), "Bad Cast."},
        {"cast", std::make_unique<Archi_bad_cast>("Archi_pascal_string"),
         "Bad Cast.  Error rasied by class Archi_pascal_string."},
        {"oledb default", std::make_unique<Archi_bad_oledb_cast>(), "Bad OLEDB Cast."},
        {"oledb", std::make_unique<Archi_bad_oledb_cast>("Record", "Area"),
         "Bad OLEDB Cast. Error rasied by class Record, in field 'Area'."},
    };
    for (const Message_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error->get_message(), c.message);
        // These constructors fill the message alone, so the code stays zero and the source stays
        // empty.
        EXPECT_EQ(c.error->get_code(), 0u);
        EXPECT_EQ(c.error->get_source(), "");
    }
}

TEST(Exception, BaseConstructorsAndCopiesKeepCodeAndTexts)
{
    const Archi_exception empty;
    EXPECT_EQ(empty.get_code(), 0u);
    EXPECT_EQ(empty.get_source(), "");
    EXPECT_EQ(empty.get_message(), "");

    const Archi_exception two("source", "message");
    EXPECT_EQ(two.get_code(), 0u);
    EXPECT_EQ(two.get_source(), "source");
    EXPECT_EQ(two.get_message(), "message");

    const Archi_exception three("s", "m", 0xC0000005u);
    const Archi_exception copy(three);
    EXPECT_EQ(copy.get_code(), 0xC0000005u);
    EXPECT_EQ(copy.get_source(), "s");
    EXPECT_EQ(copy.get_message(), "m");

    const Archi_except_geo geo("Polygon");
    // Copying through the derived type has to carry the message held for the base getter as well.
    const Archi_except_geo geo_copy(geo);
    EXPECT_EQ(geo_copy.get_message(), geo.get_message());
}

TEST(Exception, SubclassesAreCaughtAsTheFamilyRoot)
{
    try
    {
        // Thrown by value and caught by reference to the base, so the text arrives without being
        // sliced.
        throw Archi_except_badindex("Polygon");
    }
    catch (const Archi_exception& error)
    {
        EXPECT_EQ(error.get_message(),
                  "Attempt to use invalid array index.  Error rasied by class Polygon.");
        return;
    }
    FAIL() << "not caught as Archi_exception";
}

struct Fault_case
{
    std::uint32_t code;
    const char* text;
};

// Each text stops after "in the " with its trailing space. The test adds the tool title and "
// tool." to it, so a row holds only what depends on the code.
const Fault_case fault_cases[] = {
    {0xC0000005u, "An access violation error has occurred in the "},
    {0x80000001u, "A guard page error has occurred in the "},
    {0x80000002u, "A data type misalignment error has occurred in the "},
    {0xC0000008u, "An invalid handle error has occurred in the "},
    {0xC000001Du, "An illegal instruction error has occurred in the "},
    {0xC0000025u, "A noncontinuable error has occurred in the "},
    {0xC0000026u, "A disposition error has occurred in the "},
    {0xC000008Cu, "An array bounds error has occurred in the "},
    {0xC000008Du, "A float denormal operand error has occurred in the "},
    {0xC000008Eu, "A float divide by zero error has occurred in the "},
    {0xC000008Fu, "A float inexact result error has occurred in the "},
    {0xC0000090u, "A float invalid operation error has occurred in the "},
    {0xC0000091u, "A float overflow error has occurred in the "},
    {0xC0000092u, "A float stach check error has occurred in the "},
    {0xC0000093u, "A float underflow error has occurred in the "},
    {0xC0000094u, "An integer divide by zero error has occurred in the "},
    {0xC0000095u, "An integer overflow error has occurred in the "},
    {0xC00000FDu, "A stack overflow error has occurred in the "},
};

// Sets the current tool title for one test and puts the previous one back.
class FaultTranslation : public ::testing::Test
{
  protected:
    // The old title has to be read before the new one is set, or there would be nothing left to
    // restore.
    void SetUp() override
    {
        saved_title = Archi_application::instance().get_tool_title();
        Archi_application::instance().set_tool_title("Zuzi vo Vedev");
    }
    // The test framework runs this even after a failed assertion, so the title does not leak into
    // later tests.
    void TearDown() override { Archi_application::instance().set_tool_title(saved_title); }

    std::string saved_title;
};

TEST_F(FaultTranslation, EachOfTheEighteenCodesNamesTheFaultAndTheTool)
{
    for (const Fault_case& c : fault_cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            // The second argument is where Windows passes the exception details. It is null here,
            // so the message must come from the code and the title alone.
            translate_se_exception(c.code, nullptr);
            // This failure does not end the test, so the remaining codes are still tried.
            ADD_FAILURE() << "no exception thrown";
        }
        catch (const Archi_exception& error)
        {
            // For 0xC0000094 the whole text is "An integer divide by zero error has occurred in
            // the Zuzi vo Vedev tool."
            EXPECT_EQ(error.get_message(), std::string(c.text) + "Zuzi vo Vedev tool.");
            EXPECT_EQ(error.get_source(), "An unexpected fault has occurred in the current tool.");
            EXPECT_EQ(error.get_code(), c.code);
        }
    }
}

TEST_F(FaultTranslation, UnknownCodesPassOnUntranslated)
{
    // Three of these sit right beside known codes, such as 0xC0000096 after the integer overflow
    // code 0xC0000095, so a match by range instead of by exact value would show.
    const std::uint32_t unknown[] = {0u, 0xC0000006u, 0xC0000096u, 0x80000003u, 0xFFFFFFFFu};
    for (std::uint32_t code : unknown)
    {
        EXPECT_NO_THROW(translate_se_exception(code, nullptr)) << std::hex << code;
        EXPECT_EQ(se_fault_text(code), "");
        // Filled beforehand, so that a write made on the way to answering false would be seen.
        Archi_exception untouched("keep", "this", 7);
        EXPECT_FALSE(make_se_exception(code, "Tool", untouched));
        EXPECT_EQ(untouched.get_message(), "this");
    }
}

TEST_F(FaultTranslation, InstalledAsTheThreadTranslatorItTurnsAFaultIntoAnException)
{
    // The translator belongs to the thread and the call returns the former one, which must be put
    // back for the tests that follow.
    const _se_translator_function before = _set_se_translator(&translate_se_exception);
    try
    {
        win_raise_fault(EXCEPTION_ACCESS_VIOLATION);
        ADD_FAILURE() << "no exception thrown";
    }
    catch (const Archi_exception& error)
    {
        EXPECT_EQ(error.get_message(),
                  "An access violation error has occurred in the Zuzi vo Vedev tool.");
    }
    // This is code 0xC0000006, one of the untranslated ones above: the translator returns normally
    // and the fault call reports back to its caller.
    EXPECT_TRUE(win_raise_fault(EXCEPTION_IN_PAGE_ERROR)); // called, and nothing thrown
    _set_se_translator(before);
}

TEST(FaultText, TheMessageFollowsTheCurrentTitle)
{
    Archi_exception error;
    // The title is passed in here, so no fixture is needed. An empty one leaves two spaces in a
    // row before "tool".
    ASSERT_TRUE(make_se_exception(0xC0000094u, "", error));
    EXPECT_EQ(error.get_message(), "An integer divide by zero error has occurred in the  tool.");
    // The same object is filled a second time, and the new text replaces the old one instead of
    // being added to it.
    ASSERT_TRUE(make_se_exception(0xC00000FDu, "Create Mesh", error));
    EXPECT_EQ(error.get_message(), "A stack overflow error has occurred in the Create Mesh tool.");
}

} // namespace
