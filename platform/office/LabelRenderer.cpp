#include "platform/office/LabelRenderer.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <algorithm>

#include "platform/office/BarcodeEncoder.h"

namespace office {

namespace {

constexpr double kDotsPerMm = LabelRenderer::kDpi / 25.4;

double dots(double mm) {
    return mm * kDotsPerMm;
}

QFont fontOf(const std::string& family, double heightMm, bool bold) {
    QFont font;
    if (!family.empty()) {
        font.setFamily(QString::fromStdString(family));
    }
    font.setPixelSize(std::max(1, static_cast<int>(dots(heightMm) + 0.5)));
    font.setBold(bold);
    return font;
}

void drawSymbol(QPainter& painter, const BarcodeSymbol& symbol, const QRectF& target) {
    const double sx = target.width() / symbol.width;
    const double sy = target.height() / symbol.height;
    for (const auto& bar : symbol.bars) {
        painter.fillRect(QRectF(target.x() + bar.x * sx, target.y() + bar.y * sy, bar.width * sx,
                                bar.height * sy),
                         Qt::black);
    }
}

}  // namespace

bool LabelRenderer::renderPdf(const LabelTemplate& label,
                              const std::map<std::string, std::string>& values,
                              const std::string& path, std::set<std::string>& missing,
                              std::vector<std::string>& skipped, std::string& error) {
    if (QGuiApplication::instance() == nullptr) {
        error = "labels are drawn by the program's GUI application, and there is none";
        return false;
    }
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(kDpi);
    writer.setPageSize(
        QPageSize(QSizeF(label.width, label.height), QPageSize::Millimeter, "label"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator("Corvala label server");
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "cannot write " + path;
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double pageWidth = dots(label.width);
    for (const auto& field : label.fields) {
        const std::string content = LabelTemplate::fill(field, values, missing);
        const QString text = QString::fromStdString(content);
        const QPointF at(dots(field.x), dots(field.y));
        if (field.kind == LabelField::Text) {
            painter.setFont(fontOf(field.font, field.size, field.bold));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(at, QSizeF(std::max(1.0, pageWidth - at.x()), dots(field.size) * 2)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            continue;
        }
        BarcodeSymbol symbol;
        std::string why;
        const BarcodeKind kind =
            field.kind == LabelField::Code128 ? BarcodeKind::Code128 : BarcodeKind::QrCode;
        if (!encodeBarcode(kind, content, symbol, why)) {
            skipped.push_back("line " + std::to_string(field.line) + ": " + why);
            continue;
        }
        if (kind == BarcodeKind::QrCode) {
            drawSymbol(painter, symbol, QRectF(at, QSizeF(dots(field.size), dots(field.size))));
            continue;
        }
        double barHeight = field.height;
        if (field.humanReadable) {
            const double textHeight = std::min(3.0, field.height / 4);
            barHeight -= textHeight * 1.2;
            painter.setFont(fontOf({}, textHeight, false));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(dots(field.x), dots(field.y + barHeight), dots(field.width),
                                    dots(field.height - barHeight)),
                             Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, text);
        }
        drawSymbol(painter, symbol, QRectF(at, QSizeF(dots(field.width), dots(barHeight))));
    }
    if (!painter.end()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace office
