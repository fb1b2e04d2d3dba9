// Error codes: per-thread last error and the name table.
#include "platform/audio/errors.h"

namespace mixer {

namespace {

// Keeps one error code per thread and translates codes to names. SetLastError overwrites the
// calling thread's code and LastError reads it without clearing it, so a code stays until the same
// thread sets the next one. ErrorName is a plain table lookup that leaves the stored code alone.
thread_local Error t_lastError = Error::Ok;

struct ErrorNameEntry {
    Error error;
    const char* name;
};

// Searched by value, not indexed, because the codes have gaps (3 is followed by 5) and Unknown is
// -1.
constexpr ErrorNameEntry kErrorNames[] = {
    {Error::Ok, "OK"},
    {Error::Mem, "MEM"},
    {Error::FileOpen, "FILEOPEN"},
    {Error::Driver, "DRIVER"},
    {Error::Handle, "HANDLE"},
    {Error::Format, "FORMAT"},
    {Error::Position, "POSITION"},
    {Error::Init, "INIT"},
    {Error::Start, "START"},
    {Error::Already, "ALREADY"},
    {Error::NoChan, "NOCHAN"},
    {Error::IllType, "ILLTYPE"},
    {Error::IllParam, "ILLPARAM"},
    {Error::No3D, "NO3D"},
    {Error::NoEax, "NOEAX"},
    {Error::Device, "DEVICE"},
    {Error::NoPlay, "NOPLAY"},
    {Error::Freq, "FREQ"},
    {Error::NotFile, "NOTFILE"},
    {Error::NoHw, "NOHW"},
    {Error::Empty, "EMPTY"},
    {Error::NoNet, "NONET"},
    {Error::Create, "CREATE"},
    {Error::NoFx, "NOFX"},
    {Error::NotAvail, "NOTAVAIL"},
    {Error::Decode, "DECODE"},
    {Error::Dx, "DX"},
    {Error::Timeout, "TIMEOUT"},
    {Error::FileForm, "FILEFORM"},
    {Error::Speaker, "SPEAKER"},
    {Error::Version, "VERSION"},
    {Error::Codec, "CODEC"},
    {Error::Ended, "ENDED"},
    {Error::Busy, "BUSY"},
    {Error::Unknown, "UNKNOWN"},
};

}  // namespace

const char* ErrorName(Error error) {
    for (const ErrorNameEntry& entry : kErrorNames) {
        if (entry.error == error) {
            return entry.name;
        }
    }
    // Reached for a number cast to Error that has no entry.
    return "UNKNOWN";
}

Error LastError() { return t_lastError; }

namespace detail {

void SetLastError(Error error) { t_lastError = error; }

}  // namespace detail

}  // namespace mixer
