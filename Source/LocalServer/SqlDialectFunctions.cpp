// The functions translated statements call: money arithmetic on ten-thousandths, exact and
// rounded as Currency rounds (SQLite's own integer arithmetic would turn an overflow into a
// float, and its division truncates), and today's date as a day number.

#include "SqlDialect.h"

#include "DB/DBFilter.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The length is given in bytes of UTF-8, so a text with zero characters inside is taken whole. A
// NULL value has no text and length 0 and gives an empty string.
QString DialectText(sqlite3_value *v) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// Thrown by both amount readers. SQLite does not see the exception itself: NullSafe and the
// averaging callbacks catch it before it reaches the library's C code.
[[noreturn]] void RaiseNotAmount(sqlite3_value *v) {
    throw EConvertError(QStringLiteral("'%1' is not an amount").arg(DialectText(v)));
}

// A stored amount: ten-thousandths (a REAL one is an average of them), or the text of an
// amount that another writer left.
Currency StoredMoney(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        // No scaling: the integer 12500 is the amount 1.25. PlainMoney makes 12500.00 of the same
        // integer, so each caller must know which of its arguments is stored money.
        return Currency::FromRaw(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double raw = sqlite3_value_double(v);
        // The bound lies just under 2^63 (about 9.223e18), so llround below cannot overflow.
        // Infinity and NaN are turned away by the first test.
        if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18)
            throw EOverflow(QStringLiteral("The amount is out of range"));
        // llround goes half away from zero: an average of 12500.5 becomes 12501, and -12500.5
        // becomes -12501.
        return Currency::FromRaw(std::llround(raw));
    }
    // Text and blobs land here. NULL does not: NullSafe and the averaging callbacks return before
    // asking for an amount.
    default: {
        Currency money;
        if (!Currency::TryFromString(DialectText(v).trimmed(), money))
            RaiseNotAmount(v);
        return money;
    }
    }
}

// A plain number as an amount: 2 is 2.00, 2.5 is 2.50.
Currency PlainMoney(sqlite3_value *v) {
    // Here a number counts whole units: the integer 2 becomes raw 20000, where StoredMoney would
    // read it as 0.0002.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Currency::FromInt64(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Currency::FromDouble(sqlite3_value_double(v));
    default: {
        Currency money;
        if (!Currency::TryFromString(DialectText(v).trimmed(), money))
            RaiseNotAmount(v);
        return money;
    }
    }
}

// With a count of 0 the loop does not run and the answer is false.
bool AnyNull(int count, sqlite3_value **argv) {
    for (int i = 0; i < count; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

using TDialectFunction = void (*)(sqlite3_context *, int, sqlite3_value **);

// NULL in, NULL out; an exception becomes the statement's error.
template <TDialectFunction F>
void NullSafe(sqlite3_context *context, int count, sqlite3_value **argv) {
    // One NULL among the arguments is enough, the optional decimals of kv_money_round included.
    // The wrapped function F can therefore rely on having values.
    if (AnyNull(count, argv)) {
        sqlite3_result_null(context);
        return;
    }
    try {
        F(context, count, argv);
    } catch (const Exception &e) {
        // The bytes need a name, because the pointer handed over must live through the call.
        // SQLite copies the message before it returns.
        const QByteArray message = e.Message().toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
    } catch (...) {
        // Nothing may unwind through SQLite.
        sqlite3_result_error(context, "The function failed", -1);
    }
}

// Money goes back as its raw integer, so the result of one function can be stored, compared or
// passed as the stored amount of another without rounding.
void ResultMoney(sqlite3_context *context, Currency money) {
    sqlite3_result_int64(context, money.Raw());
}

void MoneyOf(sqlite3_context *c, int, sqlite3_value **argv) {
    ResultMoney(c, PlainMoney(argv[0]));
}

// The first argument is stored money and the second a plain factor: 12500 times 2 is 1.25 * 2.00,
// returned as 25000.
void MoneyTimes(sqlite3_context *c, int, sqlite3_value **argv) {
    ResultMoney(c, StoredMoney(argv[0]) * PlainMoney(argv[1]));
}

// The mirror of MoneyTimes, for a plain factor on the left. Swapping the readers would scale the
// result wrongly, since the same integer means different amounts to them.
void TimesMoney(sqlite3_context *c, int, sqlite3_value **argv) {
    ResultMoney(c, PlainMoney(argv[0]) * StoredMoney(argv[1]));
}

// Stored money by a plain divisor: 25000 by 2 is 2.50 / 2.00, returned as 12500. For money divided
// by money there is MoneyRatio.
void MoneyDivided(sqlite3_context *c, int, sqlite3_value **argv) {
    ResultMoney(c, StoredMoney(argv[0]) / PlainMoney(argv[1]));
}

void MoneyRatio(sqlite3_context *c, int, sqlite3_value **argv) {
    // The divisor is read and tested first, because dividing doubles by zero would give infinity
    // or NaN instead of an error.
    const Currency divisor = StoredMoney(argv[1]);
    if (divisor.Raw() == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // Both sides carry the factor of ten thousand, so it cancels: 25000 / 12500 is the plain
    // number 2.0, not an amount.
    sqlite3_result_double(c, double(StoredMoney(argv[0]).Raw()) / double(divisor.Raw()));
}

void MoneyRound(sqlite3_context *c, int count, sqlite3_value **argv) {
    const qint64 decimals = count > 1 ? sqlite3_value_int64(argv[1]) : 0;
    const Currency money = StoredMoney(argv[0]);
    // An amount has four decimals, so 4 or more leave it unchanged. A negative count is raised to
    // 0, and the bounds are applied before the cast to int, so a huge 64-bit count cannot wrap
    // into a small one.
    ResultMoney(c, decimals >= 4 ? money : money.Rounded(int(std::max<qint64>(decimals, 0))));
}

// The way back from kv_money: stored 12500 becomes the floating-point number 1.25.
void MoneyNumber(sqlite3_context *c, int, sqlite3_value **argv) {
    sqlite3_result_double(c, StoredMoney(argv[0]).ToDouble());
}

void MoneyText(sqlite3_context *c, int, sqlite3_value **argv) {
    const QByteArray text = StoredMoney(argv[0]).ToString().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, as the local array is gone when the
    // function returns.
    sqlite3_result_text(c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void DateOfText(sqlite3_context *c, int, sqlite3_value **argv) {
    // A value that is not text, such as a day number, is handed back unchanged with its type.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(c, argv[0]);
        return;
    }
    TDateTime date;
    if (!TryParseFilterDate(DialectText(argv[0]).trimmed(), date))
        throw EConvertError(QStringLiteral("'%1' is not a date").arg(DialectText(argv[0])));
    sqlite3_result_double(c, date.Value());
}

// Letter case in every alphabet (SQLite's own changes ASCII letters only): "müller" finds
// "Müller", and the chart-number index compares as the client's searches do.
template <bool ToUpper> void ChangeCase(sqlite3_context *c, int, sqlite3_value **argv) {
    // ASCII text, by far the most common, is changed byte by byte: a search over a whole table
    // calls this once a row.
    const auto *bytes = reinterpret_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
    // Asked after the text was fetched, so that it counts the bytes of the UTF-8 form. An empty
    // text gives 0, skips the loop and returns empty text.
    const int size = sqlite3_value_bytes(argv[0]);
    if (bytes) {
        // Texts of up to 256 bytes are converted on the stack; longer ones get a heap buffer,
        // which the unique_ptr frees on both ways out.
        char local[256];
        std::unique_ptr<char[]> large;
        char *out =
            size <= int(sizeof local) ? local : (large = std::make_unique<char[]>(size)).get();
        int i = 0;
        // Stops at the first byte of a non-ASCII character. What was converted so far is then
        // dropped, and the code below starts again from the whole text.
        for (; i < size && bytes[i] < 0x80; ++i) {
            const unsigned char b = bytes[i];
            out[i] = char(ToUpper ? (b >= 'a' && b <= 'z' ? b - 32 : b)
                                  : (b >= 'A' && b <= 'Z' ? b + 32 : b));
        }
        if (i == size) {
            sqlite3_result_text(c, out, size, SQLITE_TRANSIENT);
            return;
        }
    }
    const QString text = DialectText(argv[0]);
    // Full conversion may change the length ("ß" becomes "SS"), which the byte loop with its
    // buffer of the input's size could not hold.
    const QByteArray utf8 = (ToUpper ? text.toUpper() : text.toLower()).toUtf8();
    sqlite3_result_text(c, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Today(sqlite3_context *c, int, sqlite3_value **) {
    sqlite3_result_double(c, Date().Value());
}

void RightNow(sqlite3_context *c, int, sqlite3_value **) {
    sqlite3_result_double(c, Now().Value());
}

// AVG of amounts: the exact sum divided by the count, rounded half away from zero.
struct TMoneyAverage {
    // 128 bits leave room: adding 2^63 amounts of nearly 2^63 each still stays below 2^127, so the
    // sum needs no overflow check.
    __int128 Sum = 0;
    qint64 Count = 0;
};

// SQLite's aggregate memory is only 8-byte aligned, too little for an __int128, so the state
// is copied in and out rather than used in place.
class TAverageState {
public:
    // With a positive size SQLite allocates zeroed memory on a group's first call and returns the
    // same block later; zero bytes read as Sum 0 and Count 0. With size 0 it merely looks up, and
    // gives null if no row came before.
    TAverageState(sqlite3_context *c, int bytes)
        : Memory(sqlite3_aggregate_context(c, bytes)) {
        if (Memory)
            std::memcpy(&Value, Memory, sizeof(Value));
    }
    explicit operator bool() const { return Memory != nullptr; }
    TMoneyAverage &operator*() { return Value; }
    TMoneyAverage *operator->() { return &Value; }
    // Changes to Value are lost unless this is called. It must not be called when the state is
    // false, as Memory is then null.
    void Store() { std::memcpy(Memory, &Value, sizeof(Value)); }

private:
    void *Memory;
    TMoneyAverage Value;
};

void AverageStep(sqlite3_context *c, int, sqlite3_value **argv) {
    TAverageState average(c, int(sizeof(TMoneyAverage)));
    // NULL amounts are left out of both sum and count, as AVG does, so they do not pull the
    // average down.
    if (!average || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    try {
        average->Sum += StoredMoney(argv[0]).Raw();
        ++average->Count;
        // Stored after the reading succeeded: an amount that cannot be read leaves the state as it
        // was and fails the statement.
        average.Store();
    } catch (const Exception &e) {
        const QByteArray message = e.Message().toUtf8();
        sqlite3_result_error(c, message.constData(), int(message.size()));
    } catch (...) {
        sqlite3_result_error(c, "The function failed", -1);
    }
}

// Takes out a row that leaves a moving window frame. It must undo exactly what AverageStep did,
// the skipping of NULL included.
void AverageInverse(sqlite3_context *c, int, sqlite3_value **argv) {
    TAverageState average(c, int(sizeof(TMoneyAverage)));
    if (!average || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    try {
        average->Sum -= StoredMoney(argv[0]).Raw();
        --average->Count;
        average.Store();
    } catch (...) {
        // The value was read once on its way in, so it reads again.
    }
}

// Serves both as the running value of a window and as the final result, so it reads the state
// without changing it.
void AverageValue(sqlite3_context *c) {
    TAverageState average(c, 0);
    if (!average || average->Count == 0) {
        sqlite3_result_null(c);
        return;
    }
    const __int128 sum = average->Sum;
    const __int128 count = average->Count;
    // Integer division cuts towards zero, and the remainder has the sign of the sum. The next test
    // makes up for the cut: 5 by 2 gives 2 remainder 1, and 2 * 1 >= 2 makes it 3; -5 gives -3; 7
    // by 3 stays 2, since 2 < 3.
    __int128 quotient = sum / count;
    const __int128 remainder = sum % count;
    if (2 * (remainder < 0 ? -remainder : remainder) >= count)
        quotient += sum < 0 ? -1 : 1;
    sqlite3_result_int64(c, qint64(quotient));
}

} // namespace

// Works on one connection, so it is needed again for each new one. The first failure throws with
// SQLite's message and leaves the functions registered so far in place.
void RegisterSqlDialectFunctions(sqlite3 *db) {
    struct TFunction {
        const char *Name;
        int Arguments;
        bool Deterministic;
        TDialectFunction Call;
    };
    // SQLite tells functions apart by name and argument count, hence two rows for kv_money_round.
    // UPPER and LOWER with one argument take the place of the built-in ones. The clock functions
    // are not deterministic, since their value changes between calls.
    const TFunction functions[] = {
        {"kv_money", 1, true, &NullSafe<&MoneyOf>},
        {"kv_money_mul", 2, true, &NullSafe<&MoneyTimes>},
        {"kv_mul_money", 2, true, &NullSafe<&TimesMoney>},
        {"kv_money_div", 2, true, &NullSafe<&MoneyDivided>},
        {"kv_ratio", 2, true, &NullSafe<&MoneyRatio>},
        {"kv_money_round", 1, true, &NullSafe<&MoneyRound>},
        {"kv_money_round", 2, true, &NullSafe<&MoneyRound>},
        {"kv_money_number", 1, true, &NullSafe<&MoneyNumber>},
        {"kv_money_text", 1, true, &NullSafe<&MoneyText>},
        {"kv_date", 1, true, &NullSafe<&DateOfText>},
        {"UPPER", 1, true, &NullSafe<&ChangeCase<true>>},
        {"LOWER", 1, true, &NullSafe<&ChangeCase<false>>},
        {"kv_today", 0, false, &Today},
        {"kv_now", 0, false, &RightNow},
    };
    auto raise = [db] { throw Exception(QString::fromUtf8(sqlite3_errmsg(db))); };
    for (const TFunction &f : functions) {
        // A deterministic function may be used in an index and evaluated once for constant
        // arguments. SQLITE_INNOCUOUS lets views and triggers call it although the connection has
        // SQLITE_DBCONFIG_TRUSTED_SCHEMA off.
        const int flags =
            SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.Deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.Name, f.Arguments, flags, nullptr, f.Call, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            raise();
    }
    if (sqlite3_create_window_function(
            db, "kv_money_avg", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, nullptr,
            &AverageStep, &AverageValue, &AverageValue, &AverageInverse, nullptr) != SQLITE_OK)
        raise();
}
