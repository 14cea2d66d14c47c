// Running the program's commands in tests: in this process through the
// parser and the command table, or as the program itself.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/command_table.h"
#include "cli/command_line.h"

namespace vitrolux::testing {

// As the program would: a usage error is exit code 2.
inline int runCommand(const std::vector<std::string>& args) {
    const CommandLine cl = parseProgramCommandLine(args);
    if (!cl.error.empty()) return 2;
    const CommandEntry* command = findProgramCommand(cl.command);
    return command != nullptr ? command->run(cl) : -1;
}

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

// The program (or `program`, a shell that starts it) with no display:
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset, plus `extraEnv`
// ("NAME=value"), `input` on a pipe as its standard input.
inline ProgramRun runProgram(const QStringList& args, const QStringList& extraEnv = {},
                             const QString& program = VITROLUX_PROGRAM, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    for (const QString& e : extraEnv) env.insert(e.section('=', 0, 0), e.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (p.waitForStarted()) {
        p.write(input);
        p.closeWriteChannel();
    }
    ProgramRun run;
    if (!p.waitForFinished(20000)) return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace vitrolux::testing
