// The parameter list: reading it from the host's records, writing it back, look-ups by name,
// comparison and copying between lists.

#include "framework/libpart/parameter_memo.h"

#include "platform/gsroot/text.h"

#include <cstring>
#include <map>

namespace Archi_frame
{

namespace env = platform::api::environment;

namespace
{

// Holds an owned list of typed parameters, fills it from a handle of fixed-size records and writes
// it into a new one. Both ways of reading meet in read_records, which has Archi_parameter build an
// object from each record. Look-ups, comparison and copying call ensure_loaded first and treat a
// failed load as a missing parameter or a false answer. Names are matched in lowered form by
// walking the list in order, so the first of several equal names wins.
constexpr std::size_t record_size = sizeof(Parameter_record);

// A name lowered as the host lowers it.
std::string lowered(std::string name)
{
    // Lowers the by-value copy in place, so the caller's name stays as it was.
    if (!name.empty())
        CHtoLower(name.data(), std::int32_t(name.size()));
    return name;
}

// Kills the array handles of the first `count` records of a handle this memo made, then the
// handle.
void dispose_made(GSHandle handle, std::size_t count)
{
    // Records from count on have not been written yet, so their bytes must not be read as handles.
    for (std::size_t i = 0; i < count; ++i)
    {
        Parameter_record record;
        std::memcpy(static_cast<void*>(&record), *handle + i * record_size, record_size);
        if (record.modifier == env::parameter_array)
            BMKillHandle(&record.value.array);
    }
    // Comes last because the array handles can be reached only through the bytes of this one.
    BMKillHandle(&handle);
}

} // namespace

Archi_parameter_memo::Archi_parameter_memo()
{
    // The factory table must be filled before records are turned into parameters; a later call
    // finds it filled and returns.
    Archi_parameter::fill_factories();
}

// The list owns its parameters, so each is cloned, which keeps its concrete class. Archi_memo is a
// virtual base and this class is abstract, so a derived copy constructor has to pass the other
// memo to Archi_memo itself.
Archi_parameter_memo::Archi_parameter_memo(const Archi_parameter_memo& other) : Archi_memo(other)
{
    Archi_parameter::fill_factories();
    for (const auto& p : other.list)
        list.push_back(p->clone());
}

Archi_parameter_memo& Archi_parameter_memo::operator=(const Archi_parameter_memo& other)
{
    // Without this test clear would destroy the very parameters about to be cloned.
    if (&other == this)
        return *this;
    Archi_memo::operator=(other);
    clear();
    for (const auto& p : other.list)
        list.push_back(p->clone());
    return *this;
}

Archi_parameter_memo::~Archi_parameter_memo() = default;

void Archi_parameter_memo::clear()
{
    // Pointers handed out by at and find_parameter dangle after this.
    list.clear();
}

Archi_parameter::Factory_table Archi_parameter_memo::factories()
{
    return Archi_parameter::factories();
}

std::string Archi_parameter_memo::part_name() const
{
    return {};
}

bool Archi_parameter_memo::read_records(GSConstHandle handle, std::int32_t count)
{
    // Done before the checks, so a refused count also leaves the list empty.
    clear();
    if (count < 0)
        return false;
    if (handle == nullptr)
        return count == 0; // a memo without parameters
    const std::size_t held = std::size_t(BMGetHandleSize(handle)) / record_size;
    // With 5 records in the handle, a count of 0 reads 5, a count of 3 reads the first 3, and a
    // count of 6 is refused.
    const std::size_t n = count == 0 ? held : std::size_t(count);
    if (n > held)
        return false;
    // The state call takes a non-const handle; the records themselves are only read.
    GSHandle locked = const_cast<GSHandle>(handle);
    BMModifyHandleState(locked, 1);
    bool result = true;
    for (std::size_t i = 0; i < n && result; ++i)
    {
        Parameter_record record;
        std::memcpy(static_cast<void*>(&record), *handle + i * record_size, record_size);
        // One record that makes no parameter ends the loop through result, not by a return, so the
        // handle's state is still set back below.
        std::unique_ptr<Archi_parameter> p = Archi_parameter::make(record);
        if (p == nullptr)
            result = false;
        else
            list.push_back(std::move(p));
    }
    // A partly read list is dropped, so callers see the complete list or none.
    if (!result)
        clear();
    BMModifyHandleState(locked, 3);
    return result;
}

bool Archi_parameter_memo::read_memo(const Memo_record& memo, std::int32_t count)
{
    return read_records(memo.parameters, count);
}

bool Archi_parameter_memo::set_from_handle(GSConstHandle handle)
{
    return read_records(handle, 0);
}

bool Archi_parameter_memo::write_memo(Memo_record& memo)
{
    if (!ensure_loaded())
        return false;
    GSHandle handle = BMAllocateHandle(GSSize(list.size() * record_size), 2, 0);
    if (handle == nullptr)
        return false;
    BMModifyHandleState(handle, 1);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Parameter_record record;
        // On failure exactly the i records already written are disposed of: if the third parameter
        // fails, i is 2 and records 0 and 1 give up their arrays.
        if (!list[i]->get_record(record))
        {
            BMModifyHandleState(handle, 3);
            dispose_made(handle, i);
            return false;
        }
        std::memcpy(*handle + i * record_size, &record, record_size);
    }
    BMModifyHandleState(handle, 3);
    // Set last, so a failure leaves the memo record's handle untouched.
    memo.parameters = handle;
    return true;
}

std::int32_t Archi_parameter_memo::count()
{
    // A failed load gives the same 0 as an empty list.
    if (!ensure_loaded())
        return 0;
    return std::int32_t(list.size());
}

Archi_parameter* Archi_parameter_memo::at(std::int32_t index)
{
    if (!ensure_loaded() || index < 0 || std::size_t(index) >= list.size())
        return nullptr;
    return list[std::size_t(index)].get();
}

Archi_parameter* Archi_parameter_memo::find_parameter(const std::string& name)
{
    if (!ensure_loaded())
        return nullptr;
    const std::string wanted = lowered(name);
    for (const auto& p : list)
        if (lowered(p->name()) == wanted)
            return p.get();
    return nullptr;
}

std::int32_t Archi_parameter_memo::get_rows(const std::string& name)
{
    const Archi_parameter* p = find_parameter(name);
    return p == nullptr ? 0 : p->rows();
}

std::int32_t Archi_parameter_memo::get_columns(const std::string& name)
{
    const Archi_parameter* p = find_parameter(name);
    return p == nullptr ? 0 : p->columns();
}

bool Archi_parameter_memo::resize_parameter(const std::string& name, std::int32_t rows,
                                            std::int32_t columns)
{
    Archi_parameter* p = find_parameter(name);
    if (p == nullptr || !p->resize(rows, columns))
        return false;
    // The owner is marked only once the resize has succeeded.
    set_owner_modified();
    return true;
}

bool Archi_parameter_memo::reset_parameter(const std::string& name)
{
    const std::int32_t rows = get_rows(name);
    const std::int32_t columns = get_columns(name);
    Archi_parameter* p = find_parameter(name);
    // Must come before the test of the dimensions: a missing name also gives 0 rows and would
    // otherwise pass as an array without cells.
    if (p == nullptr)
        throw Archi_except_param(name, "unknown", part_name());
    if (rows <= 0 || columns <= 0)
        return true; // an array without cells
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c)
            if (!p->reset_cell(r, c))
                return false;
    return true;
}

bool Archi_parameter_memo::equals(Archi_parameter_memo& other)
{
    if (!ensure_loaded() || !other.ensure_loaded() || count() != other.count())
        return false;
    // Walks from the last to the first: a count of 3 visits 2, 1, 0. The equal counts tested above
    // keep other.at(i) from being null.
    for (std::int32_t i = count(); i-- > 0;)
        if (!at(i)->equals(*other.at(i)))
            return false;
    return true;
}

void Archi_parameter_memo::copy_from(const Parameter_list& source, bool keep_shape)
{
    // The first parameter of each lowered name in the source.
    std::map<std::string, const Archi_parameter*> first;
    // emplace leaves an existing entry alone, so a later parameter of the same name does not
    // replace the first.
    for (const auto& p : source)
        first.emplace(lowered(p->name()), p.get());
    for (const auto& p : list)
    {
        // Parameters here that share a name take from the same source parameter; one whose name
        // the source lacks keeps its values.
        const auto found = first.find(lowered(p->name()));
        if (found != first.end())
            p->assign(*found->second, keep_shape);
    }
}

bool Archi_parameter_memo::copy_matching(Archi_parameter_memo& source, bool keep_shape)
{
    if (!ensure_loaded() || !source.ensure_loaded())
        return false;
    if (&source != this)
        copy_from(source.list, keep_shape);
    return true;
}

bool Archi_parameter_memo::copy_matching(const Parameter_list& source, bool keep_shape)
{
    if (!ensure_loaded())
        return false;
    // Catches a call with this memo's own parameters(), where there is nothing to copy.
    if (&source != &list)
        copy_from(source, keep_shape);
    return true;
}

} // namespace Archi_frame
