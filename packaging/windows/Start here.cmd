@echo off
rem SPDX-License-Identifier: MIT
rem A double click on this file opens a console in this folder, where the
rem programs can be run by name and their replies stay on the screen; a
rem program started by a double click of its own closes with its window.
cd /d "%~dp0"
rem Opened from inside the zip, this file runs alone in a temporary folder,
rem where none of the programs is.
if not exist calc_ladder.exe (
	echo.
	echo The programs are not beside this file: Windows opened it from inside
	echo the zip. Extract the zip first: right-click it in Explorer, choose
	echo Extract All, then open "Start here.cmd" in the extracted folder.
	echo.
	pause
	exit /b 1
)
title Console dialogues
echo.
echo Console dialogues. Type a program's name and press Enter:
echo.
echo     calc_ladder.exe     a menu calculator (calc_switch.exe is the same)
echo     grade_report.exe    a student's record with a letter grade
echo     proverb_reply.exe   a proverb for a number from 1 to 9
echo     pay_advice.exe      advice on how to pay
echo.
echo Answer each question and press Enter. Ctrl-Z then Enter ends a
echo program's input early. README.txt tells more. Type exit to close
echo this window.
cmd /k
