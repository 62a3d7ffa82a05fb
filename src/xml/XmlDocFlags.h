// The flags of a document (XmlDocument::GetDocFlags), shared with the file reading and
// writing below it (XmlFile).
#pragma once

constexpr int kXmlDocUtf16Le = 0x1;  // encoding bits, found by loading and used by saving
constexpr int kXmlDocUtf8Bom = 0x4;
constexpr int kXmlDocUtf16Be = 0x80;
constexpr int kXmlDocIgnoreCase = 0x8;    // tag and attribute names compare without ASCII case
constexpr int kXmlDocReadingFile = 0x10;  // mode bits, set only while a load or save runs
constexpr int kXmlDocWritingFile = 0x20;
constexpr int kXmlDocAppendFile = 0x40;
constexpr int kXmlDocEncodingBits = kXmlDocUtf16Le | kXmlDocUtf8Bom | kXmlDocUtf16Be;
constexpr int kXmlDocModeBits = kXmlDocReadingFile | kXmlDocWritingFile | kXmlDocAppendFile;
