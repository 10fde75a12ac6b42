#pragma once

// The label's part of the host element record (type 16): its first 544 bytes, the header
// included. A symbol label ('SYMB' @328) is a placed library part whose parameters travel in
// the memo's parameter handle (@32); a text label ('TEXT') in text mode 0 keeps its own text in
// the memo's text handle (@96); any other label sends no memo.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t label_record_size = 544;
inline constexpr std::uint32_t label_symbol = 0x53594D42; // 'SYMB'
inline constexpr std::uint32_t label_text = 0x54455854;   // 'TEXT'

struct Label_record
{
    Element_header header;
    std::int16_t pen_a = 0; // @104
    std::uint8_t pad_106[2] = {};
    std::int16_t font = 0; // @108
    std::uint8_t pad_110[13] = {};
    std::uint8_t symbol_flag = 0; // @123 (symbol labels)
    std::uint8_t pad_124[4] = {};
    double symbol_value = 0.0; // @128 (symbol labels)
    std::uint8_t pad_136[128] = {};
    std::uint32_t libpart_index = 0; // @264 (symbol labels)
    std::uint8_t pad_268[60] = {};
    std::uint32_t kind = 0; // @328: 'SYMB' or 'TEXT'
    std::uint8_t pad_332[4] = {};
    std::uint32_t setting_336 = 0; // @336
    std::uint32_t text_mode = 0;   // @340: 0 = the label's own text in the memo
    std::uint8_t pad_344[18] = {};
    std::int16_t text_font = 0;   // @362
    std::int16_t setting_364 = 0; // @364
    std::uint8_t pad_366[2] = {};
    double setting_368 = 0.0; // @368
    std::uint8_t pad_376[8] = {};
    std::int16_t pen_b = 0;       // @384
    std::int16_t setting_386 = 0; // @386
    std::uint8_t setting_388 = 0; // @388
    std::uint8_t setting_389 = 0; // @389
    std::uint8_t setting_390 = 0; // @390
    std::uint8_t pad_391[1] = {};
    std::uint32_t setting_392 = 0; // @392
    std::uint8_t pad_396[2] = {};
    std::int16_t pen_c = 0;   // @398
    double setting_400 = 0.0; // @400
    std::uint8_t pad_408[32] = {};
    std::uint32_t target_type = 0; // @440: the labelled element
    std::uint8_t pad_444[4] = {};
    Host_guid target_guid; // @448
    double x1 = 0.0;       // @464: the leader's points
    double y1 = 0.0;
    double x2 = 0.0; // @480
    double y2 = 0.0;
    double x3 = 0.0; // @496
    double y3 = 0.0;
    std::uint8_t pad_512[32] = {};
};
static_assert(sizeof(Label_record) == label_record_size);
static_assert(offsetof(Label_record, pen_a) == 104);
static_assert(offsetof(Label_record, font) == 108);
static_assert(offsetof(Label_record, symbol_flag) == 123);
static_assert(offsetof(Label_record, symbol_value) == 128);
static_assert(offsetof(Label_record, libpart_index) == 264);
static_assert(offsetof(Label_record, kind) == 328);
static_assert(offsetof(Label_record, setting_336) == 336);
static_assert(offsetof(Label_record, text_mode) == 340);
static_assert(offsetof(Label_record, text_font) == 362);
static_assert(offsetof(Label_record, setting_364) == 364);
static_assert(offsetof(Label_record, setting_368) == 368);
static_assert(offsetof(Label_record, pen_b) == 384);
static_assert(offsetof(Label_record, setting_386) == 386);
static_assert(offsetof(Label_record, setting_388) == 388);
static_assert(offsetof(Label_record, setting_389) == 389);
static_assert(offsetof(Label_record, setting_390) == 390);
static_assert(offsetof(Label_record, setting_392) == 392);
static_assert(offsetof(Label_record, pen_c) == 398);
static_assert(offsetof(Label_record, setting_400) == 400);
static_assert(offsetof(Label_record, target_type) == 440);
static_assert(offsetof(Label_record, target_guid) == 448);
static_assert(offsetof(Label_record, x1) == 464);
static_assert(offsetof(Label_record, x2) == 480);
static_assert(offsetof(Label_record, x3) == 496);

} // namespace platform::api::element
