// The headers nearly every test unit reads, compiled once for all test programs: the test
// framework, the toolkit's widgets and test library, and the main-window and emulator
// fixtures (with the program's headers they pull in). A unit still includes what it uses;
// this only spares the compiler reading them again.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/Emulator_Window_Fixture.h"
#include "main/Main_Test_Support.h"
