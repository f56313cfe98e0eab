// The remote's message handler on arbitrary bytes: no crash or undefined
// behaviour; a refused message changes nothing; an accepted one leaves only
// well-formed MIDI; a request head is routed without reading past it.
#include "MidiSink.h"
#include "Mixer.h"
#include "RemoteMixerView.h"
#include "RemoteRequest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "remote message invariant broken: %s\n", what);
        std::abort();
    }
}

class CheckingSink : public MidiSink
{
public:
    QString sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        check(status >= 0x80, "status byte");
        check(data1 <= 0x7F && data2 <= 0x7F, "data byte above 0x7F");
        ++sent;
        return {};
    }
    int sent = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CheckingSink sink;
    // As the console starts: every strip at its defaults.
    static Mixer& mixer = [] () -> Mixer& {
        static Mixer m(sink);
        m.ResetValuesToDefault(MixerAspect::All);
        return m;
    }();
    static RemoteMixerView view(mixer);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const int before = sink.sent;
    const MixerSetup setup = mixer.captureSetup();
    const bool readOnly = size > 0 && (data[0] & 1) == 0 && size % 7 == 0;
    const QString error = view.handle(bytes, readOnly);
    if (!error.isEmpty()) {
        check(sink.sent == before, "a refused message sent MIDI");
        check(mixer.captureSetup().Strips == setup.Strips, "a refused message changed a strip");
    }
    view.takeUpdates();

    const RemoteRequest request = RemoteRequest::parse(bytes);
    (void)request.route("abcdefghijklmnopqrstuv", {QStringLiteral("http://127.0.0.1:1")});
    (void)RemoteRequest::headIn(bytes);
    return 0;
}
