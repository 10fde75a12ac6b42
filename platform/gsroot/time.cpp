// Time values and their text, in UTC.

#include "platform/gsroot/time.h"

#include "platform/api/result_codes.h"

#include <cstdio>
#include <ctime>

GSTime TIGetTime()
{
    return static_cast<GSTime>(std::time(nullptr));
}

GSErrCode TIGetTimeString(GSTime time, char* buffer, std::uint32_t format, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return platform::api::err_bad_argument;
    // Emptied before the remaining checks, so a failure on the time or the format also leaves a
    // terminated, empty text.
    buffer[0] = 0;
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm parts{};
    // Fails when the year does not fit the calendar structure. The _r form fills the local parts
    // rather than a buffer shared between threads.
    if (gmtime_r(&t, &parts) == nullptr)
        return platform::api::err_bad_argument;
    if (format != TI_date_and_time && format != TI_date && format != TI_time &&
        format != TI_long_date)
        return platform::api::err_bad_argument;
    // English names whatever locale the process runs in.
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    // Both tables are indexed straight from the calendar fields: tm_wday counts from 0 for Sunday
    // and tm_mon from 0 for January, which is why the numeric formats add 1 to the month.
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    int n = 0;
    const int year = parts.tm_year + 1900;
    if (format == TI_long_date)
        n = std::snprintf(buffer, size, "%s, %02d %s %04d", days[parts.tm_wday], parts.tm_mday,
                          months[parts.tm_mon], year);
    else if (format == TI_date)
        n = std::snprintf(buffer, size, "%04d-%02d-%02d", year, parts.tm_mon + 1, parts.tm_mday);
    else if (format == TI_time)
        n = std::snprintf(buffer, size, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min,
                          parts.tm_sec);
    else
        n = std::snprintf(buffer, size, "%04d-%02d-%02d %02d:%02d:%02d", year, parts.tm_mon + 1,
                          parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    // snprintf answers the full length without the 0, so n equal to size is already a cut text.
    // "2010-06-30" has 10 characters and needs a size of 11. A cut text is erased rather than
    // handed back.
    if (n < 0 || static_cast<std::size_t>(n) >= size)
    {
        buffer[0] = 0;
        return platform::api::err_bad_argument;
    }
    return platform::api::err_ok;
}
