// The UI thread's cost of the two busiest views of the programs, against
// bare Qt widgets doing the same work:
// - the main dialog's search results: a checked list of 128 rows x 10
//   columns updated row by row (texts and check box, then the paint), and
//   a list of 200 rows x 10 columns filled from empty (then painted);
// - a panel of 16 video panes receiving 704x576 pictures at 25 fps: the UI
//   thread's part of one picture per pane (the conversion runs on the
//   presenting threads and is left out of both sides).

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CVideoSurface.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

constexpr int kRows = 128;
constexpr int kCols = 10;
constexpr int kPanes = 16;

const char* kScript = R"(
DIALOG 900 0 0 640 400
CAPTION "bench"
STYLE WS_POPUP | WS_CAPTION
BEGIN
    CONTROL 1000 SysListView32 "" 0 0 640 400 LVS_REPORT | LVS_SHOWSELALWAYS
END
DIALOG 901 0 0 640 400
CAPTION "panes"
STYLE WS_POPUP | WS_CAPTION
BEGIN
END
)";

void EnsureUi() {
    static bool ready = [] {
        mfc::CUiDriver::EnsureApplication();
        return mfc::CResources::Instance().AddScript(kScript);
    }();
    (void)ready;
}

// Counts the paints of a widget (to show that both sides really paint).
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

std::string Cell(int row, int col, int round) {
    return "r" + std::to_string(row) + "c" + std::to_string(col) + "#" + std::to_string(round);
}

constexpr int kFillRows = 200;

// The baselines' table: the dialogs' font (as the list view gets it from its
// template) and the list view's geometry (row height, column widths).
void SetUpTable(QTableWidget& table) {
    table.resize(900, 600);
    QFont font;
    font.setFamilies({"MS Shell Dlg", "WenQuanYi Micro Hei"});
    font.setPointSize(9);
    table.setFont(font);
    table.verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    table.setColumnCount(kCols);
    for (int c = 0; c < kCols; ++c) {
        table.setColumnWidth(c, 60);
    }
    table.setShowGrid(true);
    table.verticalHeader()->hide();
}

// The list view of the benchmarks: a report view of kCols columns with check
// boxes and grid lines, the size of the baseline's table, in dialog 900.
struct ListWindow {
    ListWindow() {
        driver.OpenModeless(dlg, 900);
        list.SubclassDlgItem(1000, &dlg);
        list.MoveWindow(0, 0, 900, 600);
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        for (int c = 0; c < kCols; ++c) {
            list.InsertColumn(c, ("col" + std::to_string(c)).c_str(), LVCFMT_CENTER, 60);
        }
    }
    ~ListWindow() {
        list.Detach();
        dlg.DestroyWindow();
        driver.PumpUntilIdle();
    }
    QWidget* Viewport() {
        return qobject_cast<QAbstractScrollArea*>(mfc::ClientWidget(list.m_hWnd))->viewport();
    }
    mfc::CUiDriver driver;
    CDialog dlg{900};
    CListCtrl list;
};

void BM_ListRowUpdate(benchmark::State& state) {
    EnsureUi();
    ListWindow window;
    CListCtrl& list = window.list;
    for (int r = 0; r < kRows; ++r) {
        list.InsertItem(r, std::to_string(r + 1).c_str());
    }
    window.driver.PumpUntilIdle();
    PaintCounter counter;
    QWidget* viewport = window.Viewport();
    viewport->installEventFilter(&counter);
    int n = 0;
    for (auto _ : state) {
        int row = n % kRows;
        for (int c = 1; c < kCols; ++c) {
            list.SetItemText(row, c, Cell(row, c, n).c_str());
        }
        list.SetCheck(row, (n / kRows) % 2 == 0);
        viewport->repaint();
        ++n;
    }
    state.counters["painted"] =
        static_cast<double>(counter.paints) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}

void BM_ListRowUpdate_Baseline(benchmark::State& state) {
    EnsureUi();
    QTableWidget table(kRows, kCols);
    SetUpTable(table);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString());
            if (c == 0) {
                item->setCheckState(Qt::Unchecked);
            }
            table.setItem(r, c, item);
        }
    }
    table.show();
    mfc::PumpUntilIdle();
    PaintCounter counter;
    table.viewport()->installEventFilter(&counter);
    int n = 0;
    for (auto _ : state) {
        int row = n % kRows;
        for (int c = 1; c < kCols; ++c) {
            table.item(row, c)->setText(QString::fromStdString(Cell(row, c, n)));
        }
        table.item(row, 0)->setCheckState((n / kRows) % 2 == 0 ? Qt::Checked : Qt::Unchecked);
        table.viewport()->repaint();
        ++n;
    }
    state.counters["painted"] =
        static_cast<double>(counter.paints) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}

void BM_ListFill(benchmark::State& state) {
    EnsureUi();
    ListWindow window;
    CListCtrl& list = window.list;
    window.driver.PumpUntilIdle();
    QWidget* viewport = window.Viewport();
    int n = 0;
    for (auto _ : state) {
        list.DeleteAllItems();
        for (int r = 0; r < kFillRows; ++r) {
            list.InsertItem(r, std::to_string(r + 1).c_str());
            for (int c = 1; c < kCols; ++c) {
                list.SetItemText(r, c, Cell(r, c, n).c_str());
            }
            list.SetCheck(r, r % 2 == 0);
        }
        viewport->repaint();
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * kFillRows);
}

void BM_ListFill_Baseline(benchmark::State& state) {
    EnsureUi();
    QTableWidget table(0, kCols);
    SetUpTable(table);
    table.show();
    mfc::PumpUntilIdle();
    int n = 0;
    for (auto _ : state) {
        table.setRowCount(0);
        table.setRowCount(kFillRows);
        for (int r = 0; r < kFillRows; ++r) {
            auto* first = new QTableWidgetItem(QString::number(r + 1));
            first->setCheckState(r % 2 == 0 ? Qt::Checked : Qt::Unchecked);
            table.setItem(r, 0, first);
            for (int c = 1; c < kCols; ++c) {
                table.setItem(r, c, new QTableWidgetItem(QString::fromStdString(Cell(r, c, n))));
            }
        }
        table.viewport()->repaint();
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * kFillRows);
}

// A grey 704x576 YUV 4:2:0 picture.
struct Picture {
    Picture() : y(704 * 576, 120), u(352 * 288, 128), v(352 * 288, 128) {
        f.format = mfc::VideoFrame::YUV420P;
        f.width = 704;
        f.height = 576;
        f.planes[0] = y.data();
        f.planes[1] = u.data();
        f.planes[2] = v.data();
        f.strides[0] = 704;
        f.strides[1] = f.strides[2] = 352;
    }
    std::vector<std::uint8_t> y, u, v;
    mfc::VideoFrame f;
};

void BM_VideoPanes(benchmark::State& state) {
    EnsureUi();
    mfc::CUiDriver driver;
    CDialog dlg(901);
    driver.OpenModeless(dlg, 901);
    CRect client;
    dlg.GetClientRect(&client);
    std::vector<std::unique_ptr<CWnd>> panes;
    int w = client.Width() / 4, h = client.Height() / 4;
    for (int i = 0; i < kPanes; ++i) {
        auto pane = std::make_unique<CWnd>();
        CRect r((i % 4) * w, (i / 4) * h, (i % 4 + 1) * w, (i / 4 + 1) * h);
        pane->Create("Static", "", WS_CHILD | WS_VISIBLE, r, &dlg, 2000 + i);
        mfc::CVideoSurface::Attach(pane->m_hWnd);
        panes.push_back(std::move(pane));
    }
    driver.PumpUntilIdle();
    Picture pic;
    for (auto _ : state) {
        state.PauseTiming();
        // The decoders' threads' part: conversion and scaling.
        for (auto& p : panes) {
            mfc::CVideoSurface::Present(p->m_hWnd, pic.f);
        }
        state.ResumeTiming();
        // The UI thread's part: the posted repaints and the paint of every pane.
        QCoreApplication::processEvents();
    }
    // Paints per pane and iteration (1 when every picture was shown).
    state.counters["painted"] =
        static_cast<double>(mfc::CVideoSurface::Stats(panes[0]->m_hWnd).painted) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    panes.clear();
    dlg.DestroyWindow();
    driver.PumpUntilIdle();
    state.SetItemsProcessed(state.iterations() * kPanes);
}

// Bare Qt: sixteen widgets, each painting its newest RGB picture scaled to itself.
class Pane : public QWidget {
public:
    using QWidget::QWidget;
    QImage picture;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter p(this);
        p.drawImage(rect(), picture);
    }
};

void BM_VideoPanes_Baseline(benchmark::State& state) {
    EnsureUi();
    QWidget top;
    top.resize(960, 650);
    std::vector<Pane*> panes;
    int w = top.width() / 4, h = top.height() / 4;
    for (int i = 0; i < kPanes; ++i) {
        auto* p = new Pane(&top);
        p->setGeometry((i % 4) * w, (i / 4) * h, w, h);
        panes.push_back(p);
    }
    top.show();
    mfc::PumpUntilIdle();
    QImage rgb(704, 576, QImage::Format_RGB32);
    rgb.fill(qRgb(120, 120, 120));
    for (auto _ : state) {
        state.PauseTiming();
        for (Pane* p : panes) {
            p->picture = rgb.copy();
        }
        state.ResumeTiming();
        for (Pane* p : panes) {
            p->update();
        }
        QCoreApplication::processEvents();
    }
    state.counters["painted"] =
        static_cast<double>(panes[0]->paints) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations() * kPanes);
}

}  // namespace

BENCHMARK(BM_ListRowUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListRowUpdate_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListFill_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VideoPanes)->Unit(benchmark::kMicrosecond)->Iterations(250);
BENCHMARK(BM_VideoPanes_Baseline)->Unit(benchmark::kMicrosecond)->Iterations(250);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mfc::CUiDriver::ShutdownApplication();
    return 0;
}
