#pragma once

#include "EmidioutputError.h"
#include "MemoryMidiBackend.h"
#include "TMidiOutput.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A TMidiOutput over a memory backend with three ports, the first and the
// last of the same name.
class MemoryOutputTest : public ::testing::Test
{
public:
    using Bytes = std::vector<unsigned char>;

protected:
    MemoryOutputTest()
    {
        auto recorder = std::make_unique<MemoryMidiBackend>(
            std::vector<std::string>{"Synth A", "Port B", "Synth A"});
        backend = recorder.get();
        out = std::make_unique<TMidiOutput>(std::move(recorder));
    }

    void openPort(int id = 0)
    {
        out->setDeviceID(id);
        ASSERT_TRUE(out->OpenDevice()) << out->errorText().toStdString();
    }

    MemoryMidiBackend* backend = nullptr;
    std::unique_ptr<TMidiOutput> out;
};

// Expects `call` to raise an EmidioutputError with this text and code.
template <typename Call> void expectRaises(Call&& call, const std::string& text, std::uint16_t code)
{
    try {
        call();
    } catch (const EmidioutputError& e) {
        EXPECT_EQ(std::string(e.what()), text);
        EXPECT_EQ(e.code(), code);
        return;
    }
    ADD_FAILURE() << "expected EmidioutputError \"" << text << "\"";
}
