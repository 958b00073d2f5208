"""The test harness itself, without pondel.exe: drive.exe hands a raw command
line and a show state to probe.exe unchanged, records and answers the message
dialogs of show_dialog.exe (several drivers at once, their dialogs on top of
one another), leaves an unanswerable dialog alone, and waits for the programs
that the program under test started. The native probe is checked here too."""

import concurrent.futures
import os
import subprocess
import unittest

import winelib
from winelib import IDCANCEL, IDNO, IDOK, IDYES

# MessageBox flags of the cases below.
MB_OK, MB_OKCANCEL, MB_YESNO = 0x0, 0x1, 0x4
MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION = 0x10, 0x20, 0x30, 0x40
SW_SHOWMINNOACTIVE = 7


def setUpModule():
    winelib.require_wine(winelib.SHOW_DIALOG_EXE)


def show_dialog(flags, caption, text, owned=False):
    return '"%s" %d "%s" "%s"%s' % (winelib.to_windows(winelib.SHOW_DIALOG_EXE), flags, caption, text,
                                    ' owned' if owned else '')


class ProbeThroughDriver(unittest.TestCase):
    def test_raw_command_line_show_state_and_directory_arrive_unchanged(self):
        folder = winelib.temp_dir(self)
        workdir = os.path.join(folder, '作業 ソ')
        os.mkdir(workdir)
        log = os.path.join(folder, 'probe.log')
        probe = winelib.to_windows(winelib.PROBE_EXE)
        raw = r'"%s" "a b\\" c\d "ソ表" "" x\"y  "two  spaces"' % probe
        expected_argv = [probe, 'a b\\', r'c\d', 'ソ表', '', 'x"y', 'two  spaces']

        for show, uses_show_window in ((SW_SHOWMINNOACTIVE, True), (None, False)):
            with self.subTest(show=show):
                run = winelib.drive(raw, show=show, cwd=workdir, env=winelib.probe_environment(log),
                                    timeout=20)
                self.assertEqual((run.how, run.exit_code), ('exit', 0))
                self.assertEqual(run.command_line, winelib.ansi(raw))
                record = winelib.read_probe_log(log)[-1]
                self.assertEqual(record.pid, run.pid)
                self.assertEqual(record.command_line, winelib.ansi(raw))
                self.assertEqual(record.argv, [winelib.ansi(a) for a in expected_argv])
                self.assertEqual(record.cwd, winelib.ansi(winelib.to_windows(workdir)))
                self.assertEqual(record.uses_show_window, uses_show_window)
                if show is not None:
                    self.assertEqual(record.show_window, show)

    def test_command_line_after_the_separator(self):
        # The form a Windows caller uses; from Unix only words without quotes
        # or spaces come through Wine unchanged.
        folder = winelib.temp_dir(self)
        log = os.path.join(folder, 'probe.log')
        drive_log = os.path.join(folder, 'drive.log')
        probe = winelib.to_windows(winelib.PROBE_EXE)
        env = dict(os.environ, **winelib.probe_environment(log))
        subprocess.run(['wine', winelib.DRIVE_EXE, '--log', winelib.to_windows(drive_log), '--timeout', '20',
                        '--', probe, 'one', 'two'],
                       env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=80, check=True)
        record, = winelib.read_probe_log(log)
        self.assertEqual(record.command_line, winelib.ansi(probe + ' one two'))


class Dialogs(unittest.TestCase):
    def test_dialogs_are_recorded_and_answered_with_drivers_running_at_once(self):
        # flags, answer, icon, buttons, owned
        cases = [
            (MB_YESNO | MB_ICONEXCLAMATION, 'yes', 'exclamation', [IDYES, IDNO], True),
            (MB_YESNO | MB_ICONEXCLAMATION, 'no', 'exclamation', [IDYES, IDNO], False),
            (MB_OKCANCEL | MB_ICONHAND, 'ok', 'hand', [IDOK, IDCANCEL], True),
            (MB_OKCANCEL | MB_ICONHAND, 'cancel', 'hand', [IDOK, IDCANCEL], False),
            (MB_OK | MB_ICONEXCLAMATION, 'ok', 'exclamation', [IDOK], True),
            (MB_OK | MB_ICONQUESTION, 'ok', 'question', [IDOK], False),
            (MB_OK | MB_ICONINFORMATION, 'ok', 'information', [IDOK], False),
            (MB_OK, 'ok', 'none', [IDOK], False),
        ]
        answer_ids = {'ok': IDOK, 'cancel': IDCANCEL, 'yes': IDYES, 'no': IDNO}
        text = r'設定ファイル[C:\ソ表]がありません。作成しますか?'

        def run(index):
            flags, answer, _, _, owned = cases[index]
            return winelib.drive(show_dialog(flags, '質問 %d' % index, text, owned), answers=[answer], timeout=30)

        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            runs = list(pool.map(run, range(len(cases))))

        for index, ((flags, answer, icon, buttons, owned), result) in enumerate(zip(cases, runs)):
            with self.subTest(flags=hex(flags), answer=answer):
                self.assertEqual((result.how, result.exit_code), ('exit', answer_ids[answer]))
                dialog, = result.dialogs
                self.assertEqual(dialog.caption, winelib.ansi('質問 %d' % index))
                self.assertEqual(dialog.text, winelib.ansi(text))
                self.assertEqual(dialog.icon, icon)
                self.assertEqual(dialog.button_ids, buttons)
                self.assertTrue(all(label for _, label in dialog.buttons))
                self.assertEqual((dialog.answer, dialog.pressed), (answer, True))
                if owned:
                    self.assertEqual((dialog.owner_class, dialog.owner_same_process), (b'ShowDialogOwner', True))
                else:
                    self.assertEqual((dialog.owner_class, dialog.owner_same_process), (None, False))

    def test_dialog_that_cannot_be_answered(self):
        # answers, how the run ends
        cases = [((), 'timeout'), (('no',), 'no_button')]
        for answers, how in cases:
            with self.subTest(answers=answers):
                run = winelib.drive(show_dialog(MB_OK | MB_ICONEXCLAMATION, 'c', 't'), answers=answers, timeout=3)
                self.assertEqual((run.how, run.exit_code), (how, None))
                dialog, = run.dialogs
                self.assertEqual((dialog.answer, dialog.pressed), (answers[0] if answers else None, False))


class StartedPrograms(unittest.TestCase):
    def test_driver_waits_for_started_programs_and_ends_those_left(self):
        folder = winelib.temp_dir(self)
        log = os.path.join(folder, 'probe.log')
        probe = winelib.to_windows(winelib.PROBE_EXE)
        run = winelib.drive('cmd /c start "" "%s" started' % probe, env=winelib.probe_environment(log), timeout=20)
        self.assertEqual((run.how, run.exit_code, run.descendants_terminated), ('exit', 0, 0))
        record, = winelib.read_probe_log(log)
        self.assertEqual(record.argv[1:], [b'started'])

        run = winelib.drive('cmd /c start "" %s' % show_dialog(MB_OK, 'left', 'open'), timeout=20, descendants=0)
        self.assertEqual((run.how, run.exit_code, run.descendants_terminated), ('exit', 0, 1))


    def test_probes_started_together_each_log_a_whole_record(self):
        # Under Wine an append-mode write is not atomic across processes:
        # without its lock, probes that write at the same moment overwrite
        # and mix each other's records. Rounds of sixty at once, each with a
        # long record, crowd the machine so that their writes meet.
        folder = winelib.temp_dir(self)
        env = dict(os.environ, LC_ALL=winelib.LOCALE)
        filler = 'x' * 3000
        for round in range(3):
            log = os.path.join(folder, 'probe%d.log' % round)
            probes = [subprocess.Popen(['wine', winelib.PROBE_EXE, 'start%02d' % n, filler],
                                       env=dict(env, **winelib.probe_environment(log)),
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
                      for n in range(60)]
            self.assertEqual([p.wait(timeout=300) for p in probes], [0] * len(probes))
            records = winelib.read_probe_log(log)
            self.assertEqual(sorted(r.argv[1:] for r in records),
                             [[b'start%02d' % n, filler.encode()] for n in range(60)])


class NativeProbe(unittest.TestCase):
    def test_native_probe_records_its_arguments_and_directory(self):
        folder = winelib.temp_dir(self)
        log = os.path.join(folder, 'probe.log')
        args = ['a b', 'ソ', '', 'x"y\\']
        probe = subprocess.Popen([winelib.NATIVE_PROBE] + args, cwd=folder,
                                 env=dict(os.environ, **winelib.probe_environment(log, windows=False)))
        self.assertEqual(probe.wait(timeout=20), 0)
        record, = winelib.read_probe_log(log)
        self.assertEqual((record.platform, record.pid, record.command_line), ('posix', probe.pid, None))
        self.assertEqual(record.argv, [os.fsencode(a) for a in [winelib.NATIVE_PROBE] + args])
        self.assertEqual(record.cwd, os.fsencode(os.path.realpath(folder)))

    def test_native_probes_started_together_on_one_core_each_log_a_whole_record(self):
        folder = winelib.temp_dir(self)
        log = os.path.join(folder, 'probe.log')
        env = dict(os.environ, **winelib.probe_environment(log, windows=False))
        one_core = {min(os.sched_getaffinity(0))}
        probes = [subprocess.Popen([winelib.NATIVE_PROBE, 'start%03d' % n, 'x' * 4000], env=env,
                                   preexec_fn=lambda: os.sched_setaffinity(0, one_core))
                  for n in range(200)]
        self.assertEqual([p.wait(timeout=60) for p in probes], [0] * len(probes))
        records = winelib.read_probe_log(log)
        self.assertEqual(sorted(r.argv[1] for r in records), [b'start%03d' % n for n in range(200)])


if __name__ == '__main__':
    unittest.main()
