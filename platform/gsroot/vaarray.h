#pragma once

// The host's variable-size array of plain records, indexed from 1. An index outside 1 to the
// size raises `GS::IllegalIndexException` ("VA::operator[]: wrong index"). The array owns only
// its own storage: records holding memory handles are released by whoever owns the records.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace GS
{

class IllegalIndexException : public std::out_of_range
{
  public:
    explicit IllegalIndexException(const char* message = "VA::operator[]: wrong index")
        : std::out_of_range(message)
    {
    }
};

template <typename T> class VAArray
{
  public:
    VAArray() = default;
    // Room for `capacity` records without reallocation; the array starts empty.
    explicit VAArray(std::int64_t capacity)
    {
        if (capacity > 0)
            items_.reserve(static_cast<std::size_t>(capacity));
    }

    std::int64_t GetSize() const { return static_cast<std::int64_t>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    std::int64_t GetCapacity() const { return static_cast<std::int64_t>(items_.capacity()); }

    T& operator[](std::int64_t index)
    {
        return items_[checked(index, "VA::operator[]: wrong index")];
    }
    const T& operator[](std::int64_t index) const
    {
        return items_[checked(index, "VA::operator[]: wrong index")];
    }

    // Appends at the end; answers the index of the new record.
    std::int64_t Push(const T& item)
    {
        items_.push_back(item);
        return GetSize();
    }
    std::int64_t Push(T&& item)
    {
        items_.push_back(std::move(item));
        return GetSize();
    }
    // Inserts before `index` (1 to size + 1).
    void Insert(std::int64_t index, const T& item)
    {
        if (index < 1 || index > GetSize() + 1)
            throw IllegalIndexException("VA::Insert: wrong index");
        items_.insert(items_.begin() + (index - 1), item);
    }
    void Delete(std::int64_t index)
    {
        items_.erase(items_.begin() +
                     static_cast<std::ptrdiff_t>(checked(index, "VA::Delete: wrong index")));
    }
    void Clear() { items_.clear(); }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + items_.size(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }

  private:
    std::size_t checked(std::int64_t index, const char* message) const
    {
        if (index < 1 || index > GetSize())
            throw IllegalIndexException(message);
        return static_cast<std::size_t>(index - 1);
    }

    std::vector<T> items_;
};

} // namespace GS
