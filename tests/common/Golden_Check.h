// The golden check of a test against the controller emulator: at the test's end its record
// (emulator/Golden.h: the wire, the files, the messages) is compared with
// tests/golden/<Suite>/<Test>.txt, and a difference fails the test naming its first line.
// A test without its file fails too: a new test gets its file recorded with
//     bash scripts/golden_update.sh 'Suite.Test*'
// (KARDUN_GOLDEN_UPDATE=1 on the test programs), and the file is looked over and committed.
// The emulator fixtures hold one and check it in their TearDown; tests do nothing. What the
// program takes from the clock and from chance (dates in files, a car's identity stamp of
// minute and second, the boot loader's random header bits) would change the record on every
// run: the fixtures pin the date and time and seed the program's random numbers
// (Pin_Clock_And_Chance) after the state's reset.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "emulator/Golden.h"
#include "platform/system/Date_Time.h"

#ifndef KARDUN_GOLDEN_DIR
#error "KARDUN_GOLDEN_DIR names the folder of the golden files (tests/CMakeLists.txt)"
#endif

class Golden_Check {
public:
    // The messages the program gave, in order (the fixture's message hook fills them).
    std::vector<golden::Message> Messages;

    // This test is not compared: its wire depends on what the record does not fold (say
    // why, in the test's own words).
    void Off(const std::string& why) { Reason_Off = why; }
    // Another name than the test's own (one test run under several plans).
    void Rename(const std::string& suite, const std::string& test)
    {
        Suite = suite;
        Test = test;
    }
    std::time_t Started() const { return Start; }

    // The program's clock held at a fixed local date and time, and its pseudo-random
    // numbers started from a fixed seed (the state's reset gives both back).
    static void Pin_Clock_And_Chance()
    {
        sys::Set_Now(golden::Local_Time(Pinned_Year, Pinned_Month, Pinned_Day, Pinned_Hour, Pinned_Minute,
                                        Pinned_Second));
        sys::Seed_Random(Pinned_Seed);
    }

    // Compares `record` with the golden file, or records it in update mode. Called from the
    // fixture's TearDown; a test that failed or was skipped already is neither compared
    // nor recorded (its record says nothing about the program).
    void Check(const std::string& record)
    {
        if (!Reason_Off.empty() || ::testing::Test::HasFailure() || ::testing::Test::IsSkipped())
            return;
        const std::string text = "# Golden record of " + Suite + "." + Test +
                                 " (see tests/emulator/Golden.h; scripts/golden_update.sh records it)\n" + record;
        const std::string problem = golden::Golden_Compare(Path(), text, golden::Update_Mode());
        if (!problem.empty())
            ADD_FAILURE() << problem;
    }
    // tests/golden/<Suite>/<Test>.txt; a parameterised suite's or test's "/" becomes ".".
    std::string Path() const
    {
        return std::string(KARDUN_GOLDEN_DIR) + "/" + Flat(Suite) + "/" + Flat(Test) + ".txt";
    }

private:
    static constexpr int Pinned_Year = 2026, Pinned_Month = 6, Pinned_Day = 15;
    static constexpr int Pinned_Hour = 10, Pinned_Minute = 30, Pinned_Second = 30;
    static constexpr unsigned Pinned_Seed = 1;

    static std::string Flat(std::string name)
    {
        for (char& c : name)
            if (c == '/') c = '.';
        return name;
    }
    std::string Suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    std::string Test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string Reason_Off;
    std::time_t Start = std::time(nullptr);
};
