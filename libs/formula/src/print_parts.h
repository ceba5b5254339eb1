#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_formula/ast.h"

// Appending forms of the printer's pieces, shared by the expression writer.
namespace orlith_formula::printer::detail {

// With `force_quotes` every sheet name is quoted, needed or not; `file_form` writes a
// span in a package's form.
void append_sheet_prefix(std::string& out, const ast::SheetSel& sheet, bool force_quotes, bool file_form = false);
// Whether a name without a sheet must be written with the "_xleta." prefix it was read
// with: empty, a cell address, a boolean, a row number, a leading digit or point and
// digit, or that prefix itself.
bool name_needs_prefix(std::string_view name) noexcept;
// Whether a call's name must be written after an "_xlws." prefix, which reading strips
// once: empty, starting like a number, or starting with a prefix reading would strip
// or rewrite again.
bool call_name_needs_prefix(std::string_view name) noexcept;
// A name as stored; the sheet part before its last "!", if any, is written as a sheet
// name, and a name that needs it gets its prefix back.
void append_name(std::string& out, std::string_view name, bool force_quotes);
void append_call_name(std::string& out, std::string_view name);
// The longest separator between a reference's corners: a trim operator.
inline constexpr std::size_t MAX_SEPARATOR = 3;
// Room for a reference without its sheet prefix: two corners of at most "$", seven
// letters, "$" and ten digits, and a separator.
inline constexpr std::size_t KIND_A1_ROOM = 48;
// The reference without its sheet prefix in A1 form (B3, $A:$C, 2:5) into `out`,
// which has KIND_A1_ROOM bytes; returns the end of what was written.
char* write_kind_a1(char* out, const ast::RefKind& kind, std::string_view separator) noexcept;
void append_kind_a1(std::string& out, const ast::RefKind& kind, std::string_view separator);
// A1 form without a base cell, R1C1 relative to it otherwise.
void append_reference(std::string& out, const ast::Reference& ref, const std::optional<orlith_core::addr::CellRef>& base,
                      std::string_view separator, bool force_quotes, bool file_form = false);
void append_struct_ref(std::string& out, const ast::StructRef& ref, bool short_forms);

// How a trim of `operand` is written: the error alone (a destroyed reference), a
// reference with the operator in place of ":", the operator between a range's
// operands, or TRIMRANGE(operand,n,n) where the operator form would read back as
// something else.
enum class TrimForm { ErrorAlone, Reference, Operator, Function };
TrimForm trim_form(ast::TrimMode mode, const ast::Expr& operand) noexcept;
// Whether the text of `e` starts with "-" or "+", whose operand the reader extends over
// "%", ",", a blank, ":" or a trim operator right after it.
bool starts_with_sign(const ast::Expr& e) noexcept;
// Whether the trim operator `op` needs a blank before it, which reading drops, to be
// read apart from the text `written` before it.
bool trim_operator_needs_blank(std::string_view written, std::string_view op) noexcept;

// Whether a blank after `left`, or before `right`, reads back as the intersection
// operator; where not, the printer puts that operand in parentheses.
bool keeps_intersection_before(const ast::Expr& left) noexcept;
bool keeps_intersection_after(const ast::Expr& right) noexcept;
// Whether `left:right` reads back as a range of these two operands; where not, the
// printer puts the offending operand in parentheses.
bool range_reads_back_before(const ast::Expr& left, const ast::Expr& right) noexcept;
bool range_reads_back_after(const ast::Expr& right) noexcept;

}  // namespace orlith_formula::printer::detail
