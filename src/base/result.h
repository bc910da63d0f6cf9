#pragma once
// How the layers below the windows report: a call returns a tResult, the value it made or the
// tError that stopped it. The error carries the text the player reads, complete and ready to
// show, and a kind for callers that act on it. Nothing below ui shows or asks anything; the
// window (or tool) that called decides what to show, what to ask and whether to go on.

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What became of a call, for callers that act on it rather than only show its text.
enum class tErrorKind {
    Failed,     // anything not named below
    CannotOpen, // a file or store could not be opened or read
    Damaged,    // read, but not what it should be
    Busy,       // held or run by another process
    Cancelled,  // the player stopped it
    Refused,    // the input breaks a rule
};

class tError
{
public:
    explicit tError(QString text, tErrorKind kind = tErrorKind::Failed) : fText(std::move(text)), fKind(kind) {}

    const QString &Text() const { return fText; }
    tErrorKind Kind() const { return fKind; }

private:
    QString fText;
    tErrorKind fKind;
};

// A value or the error that took its place.
template <typename T>
class tResult
{
public:
    tResult(T value) : fState(std::in_place_index<0>, std::move(value)) {}
    tResult(tError error) : fState(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return fState.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Asking a failed result for its value (or a good one for its error) is a programming
    // error: std::bad_variant_access.
    const T &Value() const & { return std::get<0>(fState); }
    T &Value() & { return std::get<0>(fState); }
    T &&Value() && { return std::get<0>(std::move(fState)); }
    const tError &Error() const { return std::get<1>(fState); }

    // The error's text; empty for a good result.
    QString ErrorText() const { return Ok() ? QString() : Error().Text(); }

private:
    std::variant<T, tError> fState;
};

// Done, or the error that stopped it.
template <>
class tResult<void>
{
public:
    tResult() = default;
    tResult(tError error) : fError(std::move(error)) {}

    bool Ok() const { return !fError.has_value(); }
    explicit operator bool() const { return Ok(); }

    // A good result has no error: std::bad_optional_access.
    const tError &Error() const { return fError.value(); }
    QString ErrorText() const { return fError ? fError->Text() : QString(); }

private:
    std::optional<tError> fError;
};
