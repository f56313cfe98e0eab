#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Diverts std::cerr while it lives and keeps what was written. RtMidi prints
// its errors there (and then throws) before an error callback can be
// installed, that is inside its constructor.
class CerrCapture
{
public:
    CerrCapture() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(m_previous); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;

    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};
