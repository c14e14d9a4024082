// Next alarm times: scheduler search, reminder repetition, the stored schedule.
#include "alarms/AlarmRecord.h"
#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmTime.h"
#include "storage/RecordValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <time.h>

using namespace zarpine;

namespace {

// Every case runs in a zone with daylight saving, whatever the machine's is.
class AlarmTimes : public ::testing::Test {
protected:
    // tzset makes the C library take up the changed TZ at once, since localtime_r need not re-read
    // the variable by itself.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because setenv may invalidate the pointer from getenv. The optional
        // keeps an unset TZ apart from an empty one, so that TearDown can unset it again.
        saved = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved;
};

// Reads the fields as wall-clock time in the zone of the moment, so a test that expects Berlin
// times must call it after SetUp has run. Years count from 1900 and months from 0 in std::tm: 2026
// and 1 become 126 and 0. A time that cannot be converted fails the test but still yields 0,
// because ASSERT cannot be used in a function that returns a value.
AlarmTime::Value L(int y, int mo, int d, int h, int mi, int s = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    const auto v = AlarmTime::FromLocal(t);
    EXPECT_TRUE(v.has_value()) << y << "-" << mo << "-" << d;
    return v.value_or(0);
}

// Results are compared as local text, so a missing time and a shifted hour are both readable in a
// failure message.
std::string Text(std::optional<AlarmTime::Value> t) {
    if (!t)
        return "none";
    const std::tm l = AlarmTime::ToLocal(*t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &l);
    return buf;
}

struct Lists {
    std::initializer_list<int> days, weekdays, months;
};

// The lists count from 1 and the flags from 0, so day 30 sets days[29]. Weekday 1 is Sunday: the
// cases below use 2 for Mondays and 1 for 29 February 2032, a Sunday. An empty list sets no flag,
// which the search takes as no restriction. A number below 1 would index out of bounds, as nothing
// is checked here.
AlarmSchedule Make(Lists lists, AlarmTime::Value first, AlarmTime::Value till, bool repeatEach, int step) {
    AlarmSchedule s;
    for (int d : lists.days)
        s.days[static_cast<std::size_t>(d - 1)] = true;
    for (int w : lists.weekdays)
        s.weekdays[static_cast<std::size_t>(w - 1)] = true;
    for (int m : lists.months)
        s.months[static_cast<std::size_t>(m - 1)] = true;
    s.first = first;
    s.till = till;
    s.repeatEach = repeatEach;
    s.SetStep(step);
    return s;
}

// Two cases pin the reach of the search. 29 February 2032 is found from 1 March 2027, 1826 days
// ahead, but not from 28 February 2027, 1827 days ahead. The last case meets the end of signed
// 32-bit time: 19 January 2038 at 10:00 lies past 04:14:07 Berlin time, so there is no result.
TEST_F(AlarmTimes, SchedulerFindsTheNextTime) {
    const AlarmTime::Value ten = L(2026, 1, 5, 10, 0);
    const AlarmTime::Value noon = L(2026, 1, 5, 12, 0);
    struct Case {
        const char* what;
        Lists lists;
        // The cases expect only the time of day of these two to count: their date is 5 January
        // 2026, while the results fall on later days.
        AlarmTime::Value first, till;
        // When false, today is passed over even if the first time is still ahead: at 08:00 on 2
        // March with a first time of 10:00, the answer is 3 March.
        bool repeatEach;
        // Seconds, counted from the first time and not from now. With 22:00 and 5400 the times are
        // 22:00 and 23:30, so 23:00 gives 23:30. At 23:40 the next step would be 01:00, past the
        // till time, and the answer is 22:00 tomorrow.
        int step;
        AlarmTime::Value now;
        // Local time, so daylight saving shows. On 28 March 2027 the clock jumps from 02:00 to
        // 03:00, and a first time of 02:30 comes out as 03:30.
        const char* expected;
    } cases[] = {
        {"days 30 and 31 never fall in February",
         {{30, 31}, {}, {2}},
         ten,
         noon,
         false,
         0,
         L(2027, 1, 10, 8, 0),
         "none"},
        {"29 February of the next leap year",
         {{29}, {}, {2}},
         ten,
         noon,
         false,
         0,
         L(2027, 3, 1, 8, 0),
         "2028-02-29 10:00:00"},
        {"day 31 skips the short months",
         {{31}, {}, {}},
         ten,
         noon,
         false,
         0,
         L(2027, 4, 15, 8, 0),
         "2027-05-31 10:00:00"},
        {"without repetition never twice on one day",
         {{}, {}, {}},
         ten,
         noon,
         false,
         0,
         L(2026, 3, 2, 8, 0),
         "2026-03-03 10:00:00"},
        {"Mondays only, from a Friday",
         {{}, {2}, {}},
         L(2026, 1, 5, 7, 30),
         noon,
         false,
         0,
         L(2026, 12, 11, 8, 0),
         "2026-12-14 07:30:00"},
        {"first time still ahead today",
         {{}, {}, {}},
         ten,
         noon,
         true,
         3600,
         L(2026, 3, 2, 9, 0),
         "2026-03-02 10:00:00"},
        {"fired at the first time: the next step",
         {{}, {}, {}},
         ten,
         noon,
         true,
         3600,
         L(2026, 3, 2, 10, 0),
         "2026-03-02 11:00:00"},
        {"fired at the till time: tomorrow's first",
         {{}, {}, {}},
         ten,
         noon,
         true,
         3600,
         L(2026, 3, 2, 12, 0),
         "2026-03-03 10:00:00"},
        {"a step beyond the till time waits a day",
         {{}, {}, {}},
         ten,
         L(2026, 1, 5, 10, 30),
         true,
         3600,
         L(2026, 3, 2, 10, 0),
         "2026-03-03 10:00:00"},
        {"seconds do not count against the minute",
         {{}, {}, {}},
         ten,
         noon,
         true,
         3600,
         L(2026, 3, 2, 10, 59, 59),
         "2026-03-02 11:00:00"},
        {"a step of 0 steps by a minute",
         {{}, {}, {}},
         ten,
         noon,
         true,
         0,
         L(2026, 3, 2, 10, 0, 30),
         "2026-03-02 10:01:00"},
        {"steps up to midnight",
         {{}, {}, {}},
         L(2026, 1, 5, 22, 0),
         L(2026, 1, 5, 23, 59, 59),
         true,
         5400,
         L(2026, 3, 2, 23, 0),
         "2026-03-02 23:30:00"},
        {"a step past midnight is not today's",
         {{}, {}, {}},
         L(2026, 1, 5, 22, 0),
         L(2026, 1, 5, 23, 59, 59),
         true,
         5400,
         L(2026, 3, 2, 23, 40),
         "2026-03-03 22:00:00"},
        {"repetition on a day that does not match",
         {{}, {2}, {}},
         ten,
         noon,
         true,
         3600,
         L(2026, 12, 11, 10, 0),
         "2026-12-14 10:00:00"},
        {"daily across the autumn change",
         {{}, {}, {}},
         L(2026, 1, 5, 9, 0),
         noon,
         false,
         0,
         L(2027, 10, 30, 9, 0),
         "2027-10-31 09:00:00"},
        {"a first time in the spring gap",
         {{}, {}, {}},
         L(2026, 1, 5, 2, 30),
         noon,
         false,
         0,
         L(2027, 3, 27, 12, 0),
         "2027-03-28 03:30:00"},
        {"the last day of five years",
         {{29}, {1}, {2}},
         ten,
         noon,
         false,
         0,
         L(2027, 3, 1, 12, 0),
         "2032-02-29 10:00:00"},
        {"one day beyond five years", {{29}, {1}, {2}}, ten, noon, false, 0, L(2027, 2, 28, 12, 0), "none"},
        {"nothing after January 2038", {{}, {}, {}}, ten, noon, false, 0, L(2038, 1, 18, 12, 0), "none"},
    };
    for (const Case& c : cases) {
        const AlarmSchedule s = Make(c.lists, c.first, c.till, c.repeatEach, c.step);
        EXPECT_EQ(Text(s.FindNextScheduledTime(c.now)), c.expected) << c.what;
    }
}

TEST_F(AlarmTimes, IntervalsAddWallClockTime) {
    // A day across the autumn change is 25 hours, a day is not 86400 seconds.
    const AlarmTime::Value before = L(2027, 10, 30, 9, 0);
    // The first number after the time is days. The local hour stays 09:00 although 25 hours, or
    // 90000 seconds, pass.
    const auto after = AlarmTime::Add(before, 1, 0, 0, 0);
    ASSERT_TRUE(after);
    EXPECT_EQ(Text(after), "2027-10-31 09:00:00");
    EXPECT_EQ(*after - before, 25 * 3600);
    // February 2027 has 28 days, so 28 days lead to 28 February and the 29th to 1 March.
    EXPECT_EQ(Text(AlarmTime::Add(L(2027, 1, 31, 9, 0), 29, 0, 0, 0)), "2027-03-01 09:00:00");
    // The start is 02:00 UTC, still inside signed 32-bit time; a day later is outside it, and the
    // sum is empty instead of wrapping around.
    EXPECT_EQ(Text(AlarmTime::Add(L(2038, 1, 19, 3, 0), 1, 0, 0, 0)), "none");
    // Built by hand because L would fail the test on a time that FromLocal rejects. This is 31
    // December 1969, before the epoch.
    std::tm before1970{};
    before1970.tm_year = 69;
    before1970.tm_mday = 31;
    before1970.tm_mon = 11;
    EXPECT_FALSE(AlarmTime::FromLocal(before1970));
}

// The stored text holds days, weekdays and months in this order, each list closed by a "!" mark.
// Numbers end up as flags, which is why ";15;1;15;" comes back sorted and without the repeat.
TEST(AlarmScheduleText, ParsesAndBuildsTheStoredLists) {
    struct Case {
        const char* what;
        const char* stored;
        // The rebuilt text has one fixed form: a leading ";", then ";" after each number and
        // between the marks. Three empty lists give ";!;!;!".
        const char* rebuilt;
    } cases[] = {
        {"days, weekdays, any month", ";1;15;!;2;6;!;!", ";1;15;!;2;6;!;!"},
        {"three characters set nothing", ";1!", ";!;!;!"},
        {"out of range set nothing", ";0;32;!;0;8;!;0;13;!", ";!;!;!"},
        {"unsorted and repeated", ";15;1;15;!;7;1;!;12;1;!", ";1;15;!;1;7;!;1;12;!"},
        {"no mark: no lists", ";1;2;3;", ";!;!;!"},
        {"the day list may be empty", "!;3;!;4;!", ";!;3;!;4;!"},
        {"lists end at the marks", ";5;!;3;", ";5;!;!;!"},
        {"numbers read as far as digits go", "; 7x;+9;-3;!!!", ";7;9;!;!;!"},
        {"a huge number is out of range", ";99999999999999999999;2;!!!", ";2;!;!;!"},
        {"anything after the third mark is ignored", ";!;!;!;5;", ";!;!;!"},
    };
    for (const Case& c : cases) {
        // A fresh schedule for each case, so no flags carry over from the one before.
        AlarmSchedule s;
        s.ParseSchedule(c.stored);
        EXPECT_EQ(s.Schedule(), c.rebuilt) << c.what;
    }
}

// The count is the number of repetitions after the first firing, and the interval is in seconds.
AlarmRecord Reminder(AlarmTime::Value at, int count, int interval) {
    AlarmRecord a;
    a.isReminder = alarm::Reminder;
    a.remindAction = alarm::kPopup;
    a.remindTime = at;
    a.remindRepeatTimes = count;
    a.SetRepeatInterval(interval);
    return a;
}

// Each firing moves the time on from the previous alarm time, not from now. A count of 3 runs at
// 08:00, 09:00, 10:00 and 11:00; the fourth firing ends the alarm and leaves 11:00 in place.
TEST_F(AlarmTimes, ReminderFiringsMoveAheadThenEnd) {
    struct Case {
        const char* what;
        int count;
        int interval;
        int firings; // how many firings run their actions before the alarm ends
        const char* lastTime;
    } cases[] = {
        {"without repetition: once", 0, 3600, 1, "2026-06-01 08:00:00"},
        {"a count of 3 fires four times", 3, 3600, 4, "2026-06-01 11:00:00"},
        {"an interval of 0 steps by a minute", 2, 0, 3, "2026-06-01 08:02:00"},
        {"a day at a time across a month end", 1, 86400, 2, "2026-06-02 08:00:00"},
    };
    for (const Case& c : cases) {
        AlarmRecord a = Reminder(L(2026, 6, 1, 8, 0), c.count, c.interval);
        // Later than every firing time in the table, so the alarm stays due until it ends.
        const AlarmTime::Value now = L(2027, 1, 1, 0, 0);
        int ran = 0;
        // The limit of 20 keeps a reminder that fails to end from looping forever.
        for (int i = 0; i < 20 && a.Due(now); ++i)
            ran += a.Fire(now) ? 1 : 0;
        EXPECT_EQ(ran, c.firings) << c.what;
        EXPECT_FALSE(a.Active()) << c.what;
        EXPECT_EQ(a.remindAction, 0) << c.what;
        EXPECT_EQ(Text(a.remindTime), c.lastTime) << c.what;
    }
}

TEST_F(AlarmTimes, ConstantlyNeverRunsOut) {
    AlarmRecord a = Reminder(L(2026, 6, 1, 8, 0), alarm::kConstantly, 60);
    // 100 firings of 60 seconds are 1 hour 40 minutes, from 08:00 to 09:40. The count must stay at
    // its special value and not be used up.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(a.Fire(a.remindTime));
    EXPECT_EQ(a.remindRepeatTimes, alarm::kConstantly);
    EXPECT_EQ(Text(a.remindTime), "2026-06-01 09:40:00");
    EXPECT_TRUE(a.Active());
}

TEST_F(AlarmTimes, RepetitionEndsAt2038) {
    // Two days on would be 20 January 2038, beyond the last time that can be stored. The first
    // firing still runs but cannot move the time; the second, at the same time, returns false and
    // ends the alarm.
    AlarmRecord a = Reminder(L(2038, 1, 18, 8, 0), alarm::kConstantly, 86400 * 2);
    EXPECT_TRUE(a.Fire(a.remindTime)); // this time still counts
    EXPECT_EQ(Text(a.remindTime), "2038-01-18 08:00:00");
    EXPECT_FALSE(a.Fire(a.remindTime));
    EXPECT_FALSE(a.Active());
}

TEST_F(AlarmTimes, SchedulerWithoutNextTimeEndsSilently) {
    AlarmRecord a;
    a.isReminder = alarm::Scheduler;
    a.remindAction = alarm::kPopup;
    // Days 30 and 31, any weekday, February only: no such date exists, so Fire finds no next time,
    // returns false and ends the alarm.
    a.schedule = ";30;31;!;!;2;!";
    a.scheduler.first = L(2026, 1, 1, 10, 0);
    EXPECT_FALSE(a.Fire(L(2026, 3, 1, 10, 0)));
    EXPECT_FALSE(a.Active());

    AlarmRecord b;
    b.isReminder = alarm::Scheduler;
    b.remindAction = alarm::kPopup;
    b.schedule = ";15;!;!;!";
    b.scheduler.first = L(2026, 1, 1, 10, 0);
    EXPECT_TRUE(b.Fire(L(2026, 3, 1, 10, 0)));
    EXPECT_EQ(Text(b.remindTime), "2026-03-15 10:00:00");
    // Firing reads the stored text but must leave it as it was.
    EXPECT_EQ(b.schedule, ";15;!;!;!");
}

} // namespace
