/*
 * Builds the result log as a run of empty XML elements, one per Add; SetOnLast rewrites one
 * attribute of the latest entry of a given type.
 */
#include "xml/XmlResultLog.h"

#include "xml/XmlAttributeScanner.h"
#include "xml/XmlEscape.h"

XmlResultLog::Attribute XmlResultLog::Number(std::wstring_view name, long long value)
{
    return {name, std::to_wstring(value)};
}

XmlResultLog::Attribute XmlResultLog::Text(std::wstring_view name, std::wstring_view value)
{
    return {name, std::wstring(value)};
}

// Example: Add(L"read", {Text(L"encoding", L"UTF-8"), Number(L"length", 3)}) appends <read
// encoding="UTF-8" length="3"/>. The size check runs before appending, so the log can pass
// kMaxLength by one entry; later adds are dropped and return false.
bool XmlResultLog::Add(std::wstring_view type, std::initializer_list<Attribute> attributes)
{
    if (text_.size() > kMaxLength) {
        return false;
    }
    text_ += L'<';
    text_ += type;
    for (const auto& a : attributes) {
        text_ += L' ';
        text_ += a.name;
        text_ += L"=\"";
        text_ += XmlEscape(a.value, kXmlEscapeAttribute);
        text_ += L'"';
    }
    text_ += L"/>";
    return true;
}

bool XmlResultLog::SetOnLast(std::wstring_view type, std::wstring_view name,
                             std::wstring_view value)
{
    // The log holds only the empty elements Add wrote, their values escaped: every '<' starts
    // an entry, and its type runs to the first blank or '/'.
    size_t last = std::wstring::npos;
    for (size_t at = text_.find(L'<'); at != std::wstring::npos; at = text_.find(L'<', at + 1)) {
        const size_t typeEnd = text_.find_first_of(L" /", at + 1);
        if (typeEnd != std::wstring::npos &&
            std::wstring_view(text_).substr(at + 1, typeEnd - at - 1) == type) {
            last = at;
        }
    }
    if (last == std::wstring::npos || name.empty()) {
        return false;
    }
    const size_t end = text_.find(L"/>", last);
    const XmlAttributeSpan span = XmlAttributeScanner::Find(
        text_, last, end == std::wstring::npos ? text_.size() : end, name, false);
    std::wstring inserted;
    // An attribute already present has its quoted value token replaced; otherwise name="value" is
    // inserted at span.insertAt. XmlFile's Read rewrites the encoding on its read entry this way.
    if (!span.found) {
        inserted = L" ";
        inserted += name;
        inserted += L'=';
    }
    inserted += L'"';
    inserted += XmlEscape(value, kXmlEscapeAttribute);
    inserted += L'"';
    if (span.found) {
        text_.replace(span.tokenStart, span.tokenLength, inserted);
    } else {
        text_.insert(span.insertAt, inserted);
    }
    return true;
}
