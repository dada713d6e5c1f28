@echo off
chcp 65001 >nul
rem ==========================================================================================
rem Brindel @PROJECT_VERSION@ 示例脚本：启动 Brindel、填好设置、开始接待。
rem Sample script for Brindel @PROJECT_VERSION@: start Brindel, set it up, start reception.
rem
rem 用法：把下面的房间号、欢迎语和附加行改成你自己的，双击运行；或让 Windows 在登录时运行它
rem （见文末）。它必须和 brindel.exe、brindel_remote.exe 放在同一个文件夹里。
rem Use: change the room number, greeting and extra line below to yours and double-click the
rem file, or have Windows run it at logon (see the end). Keep it in the folder of brindel.exe
rem and brindel_remote.exe.
rem
rem 编码：本文件以 UTF-8（不带 BOM）保存，第二行的 chcp 65001 让命令提示符按 UTF-8 读取
rem 后面的中文，所以在任何语言的 Windows 上都能用。修改后请仍保存为 UTF-8 而不是
rem "带有 BOM 的 UTF-8"（BOM 会让第一行出错）。若在旧版 Windows（如 Windows 7）上中文
rem 读错或脚本在 chcp 之后停止：在中文 Windows 上可以把文件另存为 ANSI 编码并删掉第二行。
rem Encoding: this file is saved as UTF-8 without a byte-order mark; "chcp 65001" on the
rem second line makes the command prompt read the Chinese below as UTF-8, so the script works
rem on Windows in any language. Save it as UTF-8 again after editing, not "UTF-8 with BOM"
rem (the mark breaks the first line). Should an older Windows (Windows 7, say) read the Chinese
rem wrong or stop after chcp: on a Chinese Windows, save the file as ANSI and delete line 2.
rem ==========================================================================================

cd /d "%~dp0"

rem 每条命令之后的 "if errorlevel 1 goto failed"：命令失败时不再往下做，显示原因。
rem "if errorlevel 1 goto failed" after each command: on a failure, stop there and show why.

rem 0.（可选）先启动客户端并进入频道：开始接待时若找不到频道窗口，Brindel 就不再查找，
rem    直到再次开始（再运行一次 brindel_remote start 即可）。例如：
rem    (Optional) start the client and enter the channel first: when reception starts and the
rem    channel window is not there, Brindel stops looking until it is started again (run
rem    brindel_remote start once more). For example:
rem start "" "C:\Program Files\client\client.exe"
rem timeout /t 60 /nobreak >nul

rem 1. 启动 Brindel（已在运行就不再启动），在提示框上按"确定"，等主窗口出现（最多 30 秒）。
rem    Start Brindel (unless it runs), press OK on its notice, wait for its window (30 s at most).
brindel_remote launch
if errorlevel 1 goto failed

rem 2. 房间号、欢迎语（名字前、名字后的文字）、附加的第 1 行。房间号不能为空：空的房间号
rem    找不到任何频道窗口，brindel_remote 会拒绝它。
rem    The room number, the greeting (the texts before and after the name), extra line 1. The
rem    room number may not be empty: an empty one finds no channel window, and brindel_remote
rem    refuses it.
rem    百分号：命令提示符会吞掉批处理文件里单独的一个 %（"满100%送" 会变成 "满100送"），
rem    所以一个 % 要写成两个：%%，例如 "满100%%送"。
rem    A percent sign: cmd drops a lone % in a batch file ("满100%送" arrives as "满100送"),
rem    so write %% for each one, as in "满100%%送".
brindel_remote set room 58300217
if errorlevel 1 goto failed
brindel_remote set greeting "欢迎【" "】光临本频道"
if errorlevel 1 goto failed
brindel_remote set line 1 "有事请留言，我们会尽快回复"
if errorlevel 1 goto failed

rem 3. 勾选欢迎语和第 1 行旁边的"选择"。其他可用的命令：
rem    Tick 选择 beside the greeting and beside line 1. Other commands you may use:
rem      brindel_remote set period 200          周期（毫秒） / the period (ms)
rem      brindel_remote set line 2 "文字"        第 2～4 行 / lines 2 to 4
rem      brindel_remote switch line 2 on        勾选第 2 行 / tick line 2
rem      brindel_remote switch topmost on       置顶 / keep the window on top
brindel_remote switch greeting on
if errorlevel 1 goto failed
brindel_remote switch line 1 on
if errorlevel 1 goto failed

rem 4. 开始接待。 Start reception.
brindel_remote start
if errorlevel 1 goto failed
exit /b 0

:failed
echo brindel_remote failed (exit code %errorlevel%), see the message above.
pause
exit /b 1

rem ==========================================================================================
rem 登录时自动运行 / Running it at logon
rem 方法一：按 Win+R，输入 shell:startup 并回车，在打开的"启动"文件夹里为本文件创建一个
rem         快捷方式（不要复制文件本身）。
rem Way 1: press Win+R, type shell:startup and Enter; in the Startup folder that opens, make a
rem        shortcut to this file (not a copy of it).
rem 方法二：任务计划程序。以管理员身份打开命令提示符，运行一次（路径换成本文件的实际位置，
rem         /delay 0001:00 表示登录一分钟后再运行，给客户端留出启动时间）：
rem Way 2: Task Scheduler. In a command prompt run as administrator, run once (with the real
rem        path of this file; /delay 0001:00 waits a minute after logon, time for the client):
rem   schtasks /create /tn "Brindel reception" /tr "\"C:\Brindel\start-reception.bat\"" /sc onlogon /delay 0001:00 /ru "%USERNAME%" /it
rem 删除任务 / to remove it:  schtasks /delete /tn "Brindel reception"
rem ==========================================================================================
