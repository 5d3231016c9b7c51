#!/usr/bin/env python3
"""The layer check on small trees of its own: each include that runs back up, or that does not name
its folder from app/, is named; includes that keep to the layers pass."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def problems(files):
    with tempfile.TemporaryDirectory() as repo:
        for path, text in files.items():
            full = os.path.join(repo, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as file:
                file.write(text)
        return list(check_layers.Tree(repo).problems())


HEADERS = {
    'app/model/app_models.h': '',
    'app/sync/varn_cloud.h': '',
    'app/ui/kit/page.h': '',
    'app/ui/board/stickyboard_controller.h': '',
    'app/ui/journal/journal_controller.h': '',
    'app/ui/workspace/workspace_controller.h': '',
    'app/ui/scene.h': '',
    'host/host_window.h': '',
}


class LayerCheckTest(unittest.TestCase):
    def test_includes_down_the_layers_pass(self):
        cases = [
            ('app/ui/board/stickyboard_controller.cpp',
             '#include "ui/board/stickyboard_controller.h"\n#include "ui/kit/page.h"\n#include "model/app_models.h"\n'),
            ('app/ui/workspace/workspace_controller.cpp',
             '#include "ui/journal/journal_controller.h"\n#include "sync/varn_cloud.h"\n'),
            ('app/ui/scene.cpp', '#include "ui/workspace/workspace_controller.h"\n'),
            ('host/host_window.cpp', '#include "ui/scene.h"\n#include "host_window.h"\n'),
            ('app/model/app_models.cpp', '#include "model/app_models.h"\n#include <QString>\n#include "generated.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                self.assertEqual(problems({**HEADERS, path: text}), [])

    def test_includes_up_the_layers_are_named(self):
        cases = [
            ('app/ui/notebook/notebook_rules.cpp', '#include "ui/workspace/workspace_controller.h"\n',
             'app/ui/notebook/notebook_rules.cpp:1: #include "ui/workspace/workspace_controller.h"'),
            ('app/model/app_models.cpp', '#include "model/app_models.h"\n#include "ui/kit/page.h"\n',
             'app/model/app_models.cpp:2: #include "ui/kit/page.h"'),
            ('app/sync/varn_cloud.cpp', 'Q_MOC_INCLUDE("ui/board/stickyboard_controller.h")\n',
             'app/sync/varn_cloud.cpp:1: #include "ui/board/stickyboard_controller.h"'),
            ('app/ui/kit/page.cpp', '#include "ui/scene.h"\n', 'app/ui/kit/page.cpp:1: #include "ui/scene.h"'),
            ('app/ui/scene.cpp', '#include "host_window.h"\n', 'app/ui/scene.cpp:1: #include "host_window.h"'),
            ('app/ui/today/today_controller.cpp', '#include "ui/board/stickyboard_controller.h"\n',
             'app/ui/today/today_controller.cpp:1: #include "ui/board/stickyboard_controller.h"'),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                found = problems({**HEADERS, path: text})
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(expected + ' runs back up'), found[0])

    def test_an_application_header_is_named_by_its_folder(self):
        cases = [
            ('app/ui/board/stickyboard_controller.cpp', '#include "stickyboard_controller.h"\n',
             'ui/board/stickyboard_controller.h'),
            ('app/ui/board/stickyboard_controller.cpp', '#include "../kit/page.h"\n', 'ui/kit/page.h'),
            ('host/host_window.cpp', '#include "scene.h"\n', 'ui/scene.h'),
            ('app/ui/scene.cpp', 'Q_MOC_INCLUDE("kit/page.h")\n', 'ui/kit/page.h'),
        ]
        for path, text, rooted in cases:
            with self.subTest(path=path, text=text):
                found = problems({**HEADERS, path: text})
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].endswith('names its folder from app/: "%s"' % rooted), found[0])


if __name__ == '__main__':
    unittest.main()
