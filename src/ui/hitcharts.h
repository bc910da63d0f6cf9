#pragma once
// The back-testing charts as widgets; the pictures themselves are drawn by output/hitchart.h.

#include "output/hitchart.h"

#include <QWidget>

class tHitChartView : public QWidget
{
    Q_OBJECT
public:
    explicit tHitChartView(QWidget *parent = nullptr);
    void SetData(tHitChartData data);
    const tHitChartData &Data() const { return fData; }
    void SetCumulative(bool cumulative);
    bool Cumulative() const { return fCumulative; }
    QSize sizeHint() const override { return {360, 240}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    tHitChartData fData;
    bool fCumulative = false;
};

class tDistributionChartView : public QWidget
{
    Q_OBJECT
public:
    explicit tDistributionChartView(QWidget *parent = nullptr);
    void SetData(QStringList labels, std::vector<int64_t> counts);
    QSize sizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList fLabels;
    std::vector<int64_t> fCounts;
};
